// Read and write throughput of the IGES file model on the largest corpus file, with Open CASCADE's
// IGES reader on the same file in the same run for comparison.
#include "entity.h"
#include "iges_reader.h"
#include "iges_writer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef IGES_BENCH_OCCT
#include <IGESControl_Reader.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#endif

namespace {

namespace fs = std::filesystem;

fs::path LargestCorpusFile() {
    const char* dir = std::getenv("IGES_CORPUS_DIR");
    fs::path largest;
    std::error_code ec;
    for (const auto& e :
         fs::directory_iterator(dir && *dir ? fs::path(dir) : fs::path(IGES_CORPUS_DEFAULT), ec)) {
        std::string ext = e.path().extension().string();
        // The cast matters because tolower is undefined for negative char values. Lower-casing
        // lets ".IGS" match too.
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The empty test comes before the size comparison, as file_size would throw on an empty
        // path. Of two equally large files the first found stays.
        if ((ext == ".igs" || ext == ".iges") && (largest.empty() || e.file_size() > fs::file_size(largest)))
            largest = e.path();
    }
    return largest;
}

const fs::path& File() {
    // The folder is searched once, on first use, so all the benchmarks here work on the same file.
    static const fs::path file = LargestCorpusFile();
    return file;
}

void OurRead(benchmark::State& state) {
    if (File().empty()) {
        state.SkipWithError("no corpus file");
        return;
    }
    for (auto _ : state) {
        iges::ReadGlobalSection(File().string());
        benchmark::DoNotOptimize(iges::ReadIgesFile(File().string()));
        // Entities are deleted with the clock stopped, so the time holds only the read and the
        // next one does not add to these.
        state.PauseTiming();
        iges::DeleteAllEntities(iges::GetEntityCount());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(File())));
}
BENCHMARK(OurRead)->Unit(benchmark::kMillisecond);

void OurWrite(benchmark::State& state) {
    // The file is read once before the timing, and a result of 0 entities counts as failure.
    if (File().empty() || iges::ReadIgesFile(File().string()) == 0) {
        state.SkipWithError("no corpus file");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        iges::WriteStartSection(out, std::nullopt);
        // The fixed name and zeroed time keep the header the same in each iteration, so the size
        // of the last output can stand for all of them.
        iges::WriteGlobalSection(out, "bench.igs", {}, 2, std::tm{});
        iges::WriteEntitySections(out);
        iges::WriteTerminateSection(out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // The model outlives the function's locals, so it is emptied here before another benchmark
    // runs.
    iges::DeleteAllEntities(iges::GetEntityCount());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(OurWrite)->Unit(benchmark::kMillisecond);

#ifdef IGES_BENCH_OCCT
void OpenCascadeRead(benchmark::State& state) {
    if (File().empty()) {
        state.SkipWithError("no corpus file");
        return;
    }
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    // Its model is destroyed outside the time, as ours is.
    for (auto _ : state) {
        // Made on the heap so that its destruction can fall inside the pause; a local would be
        // destroyed with the clock running.
        auto* reader = new IGESControl_Reader;
        benchmark::DoNotOptimize(reader->ReadFile(File().string().c_str()));
        state.PauseTiming();
        delete reader;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(File())));
}
BENCHMARK(OpenCascadeRead)->Unit(benchmark::kMillisecond);
#endif

} // namespace
