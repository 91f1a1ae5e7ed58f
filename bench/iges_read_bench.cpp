// Reading IGES files in a fresh process, ours beside Open CASCADE's reader timed the same way: each
// iteration forks a child that reads the file once and reports the time of that read alone; neither
// reader's model is destroyed inside the time. Files: two large ones this benchmark makes with Open
// CASCADE's writer (200 filleted, drilled blocks, in faces mode and in B-rep mode), and the corpus
// files of about 0.2 MB.
#include "blocks_file.h"
#include "corpus_files.h"
#include "entity.h"
#include "iges_reader.h"
#include "seconds_in_child.h"

#include <benchmark/benchmark.h>

#include <IGESControl_Reader.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path LargeFile(int brepMode) {
    return bench::BlocksFile(IGES_BENCH_WORK_DIR, brepMode);
}

const fs::path& FacesFile() {
    static const fs::path file = LargeFile(0);
    return file;
}
const fs::path& BrepFile() {
    static const fs::path file = LargeFile(1);
    return file;
}

// Corpus files of 0.1 to 0.3 MB.
const std::vector<fs::path>& SmallFiles() {
    static const std::vector<fs::path> files = [] {
        const char* dir = std::getenv("IGES_CORPUS_DIR");
        std::vector<fs::path> small;
        for (const fs::path& f :
             iges::testing::IgesFiles(dir && *dir ? fs::path(dir) : fs::path(IGES_CORPUS_DEFAULT)))
            if (fs::file_size(f) >= 100'000 && fs::file_size(f) <= 300'000)
                small.push_back(f);
        return small;
    }();
    return files;
}

// One reader: its read of a file, and the release of what it read, outside the time.
struct Reader {
    std::function<void(const fs::path&)> read;
    std::function<void()> release;
};

const Reader kOurs{[](const fs::path& file) {
                       iges::ReadGlobalSection(file.string());
                       benchmark::DoNotOptimize(iges::ReadIgesFile(file.string()));
                   },
                   [] { iges::DeleteAllEntities(iges::GetEntityCount()); }};

IGESControl_Reader* openCascadeReader = nullptr;
const Reader kOpenCascade{[](const fs::path& file) {
                              openCascadeReader = new IGESControl_Reader;
                              benchmark::DoNotOptimize(openCascadeReader->ReadFile(file.string().c_str()));
                          },
                          [] {
                              delete openCascadeReader;
                              openCascadeReader = nullptr;
                          }};

// The seconds the reads take in a forked child, each file's model released untimed before the next.
double TimeInChild(const Reader& reader, const std::vector<fs::path>& files) {
    return bench::SecondsInChild([&] {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
        double seconds = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (i > 0)
                reader.release();
            const auto start = std::chrono::steady_clock::now();
            reader.read(files[i]);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        return seconds;
    });
}

void ReadFresh(benchmark::State& state, const Reader& reader, const std::vector<fs::path>& files) {
    std::int64_t bytes = 0;
    for (const fs::path& f : files)
        bytes += f.empty() || !fs::exists(f) ? 0 : static_cast<std::int64_t>(fs::file_size(f));
    if (bytes == 0) {
        state.SkipWithError("no file to read");
        return;
    }
    for (auto _ : state) {
        const double seconds = TimeInChild(reader, files);
        if (seconds < 0) {
            state.SkipWithError("the reading process failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["files"] = static_cast<double>(files.size());
}

void OursLargeFaces(benchmark::State& state) {
    ReadFresh(state, kOurs, {FacesFile()});
}
void OpenCascadeLargeFaces(benchmark::State& state) {
    ReadFresh(state, kOpenCascade, {FacesFile()});
}
void OursLargeBrep(benchmark::State& state) {
    ReadFresh(state, kOurs, {BrepFile()});
}
void OpenCascadeLargeBrep(benchmark::State& state) {
    ReadFresh(state, kOpenCascade, {BrepFile()});
}
void OursSmallCorpusFiles(benchmark::State& state) {
    ReadFresh(state, kOurs, SmallFiles());
}
void OpenCascadeSmallCorpusFiles(benchmark::State& state) {
    ReadFresh(state, kOpenCascade, SmallFiles());
}

BENCHMARK(OursLargeFaces)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCascadeLargeFaces)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OursLargeBrep)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCascadeLargeBrep)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OursSmallCorpusFiles)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCascadeSmallCorpusFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
