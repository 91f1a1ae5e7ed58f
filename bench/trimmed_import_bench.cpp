// The import of a 5,400-face file of trimmed surfaces (read, convert, sew into parts, write the
// transmit files), with Open CASCADE's read and transfer of the same file in the same run, each
// iteration of either in a fresh forked process (what one import leaves in a process slowed the
// next reader by half). The file is made by Open CASCADE's writer: 200 filleted, drilled blocks in faces
// mode. Where its writer makes a 144 a dependent member of a block's group (402), which our import skips as
// such, the file timed has it marked independent, the one change; both readers read that file.
#include "blocks_file.h"
#include "import_driver.h"
#include "import_results.h"
#include "parasolid_session.h"
#include "seconds_in_child.h"

#include <modeller/pk.h>

#include <benchmark/benchmark.h>

#include <IGESControl_Reader.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The writer's file with its 144s independent (subordinate switch 00, columns 67-68 of an entry's
// first line), written once, whole or not at all.
fs::path IndependentFaces(const fs::path& written) {
    const fs::path path = written.parent_path() / "blocks-0-independent.igs";
    if (fs::exists(path))
        return path;
    std::ifstream in(written);
    std::ostringstream out;
    std::string line;
    int entryLines = 0;
    while (std::getline(in, line)) {
        if (line.size() >= 73 && line[72] == 'D' && entryLines++ % 2 == 0 &&
            std::atoi(line.substr(0, 8).c_str()) == 144)
            line.replace(66, 2, "00");
        out << line << '\n';
    }
    const fs::path temp = path.string() + ".part";
    std::ofstream(temp) << out.str();
    fs::rename(temp, path);
    return path;
}

const fs::path& FacesFile() {
    static const fs::path file = IndependentFaces(bench::BlocksFile(IGES_BENCH_WORK_DIR, 0));
    return file;
}

// A child's answer when the import made no part.
constexpr double kNoPart = -2;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration's seconds from a child; a child that failed ends the benchmark with `failure`.
void TimeEachInChild(benchmark::State& state, const std::function<double()>& work, const char* failure) {
    for (auto _ : state) {
        const double seconds = bench::SecondsInChild(work);
        if (seconds < 0) {
            state.SkipWithError(seconds == kNoPart ? "the import made no part" : failure);
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void OurImport(benchmark::State& state) {
    const fs::path& file = FacesFile();
    const fs::path results = fs::path(IGES_BENCH_WORK_DIR) / "trimmed-import";
    fs::create_directories(results);
    const std::string folder = results.string() + "/";
    const std::string path = file.string();
    TimeEachInChild(
        state,
        [&] {
            iges::StartParasolidSession();
            IGES_OPTIONS options;
            options.sewBodies = 1;
            IgesPartArray first, second;
            // The driver's messages are not part of the timing.
            std::ostringstream quiet;
            std::streambuf* const kept = std::cerr.rdbuf(quiet.rdbuf());
            const auto start = std::chrono::steady_clock::now();
            const int imported =
                iges::ImportIges(std::u16string(path.begin(), path.end()), &options, first, second);
            const bool written = iges::TransmitImportResults(folder, first, second);
            const double seconds = Seconds(start);
            std::cerr.rdbuf(kept);
            iges::RemoveImportResults(folder);
            return imported && written && first.size() >= 2 ? seconds : kNoPart;
        },
        "the import's process failed");
}
BENCHMARK(OurImport)->Unit(benchmark::kMillisecond)->UseManualTime();

void OpenCascadeReadAndTransfer(benchmark::State& state) {
    const fs::path& file = FacesFile();
    TimeEachInChild(
        state,
        [&] {
            Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
            const auto start = std::chrono::steady_clock::now();
            IGESControl_Reader reader;
            Interface_Static::SetCVal("xstep.cascade.unit", "M");
            reader.ReadFile(file.string().c_str());
            benchmark::DoNotOptimize(reader.TransferRoots());
            return Seconds(start);
        },
        "the reading process failed");
}
BENCHMARK(OpenCascadeReadAndTransfer)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
