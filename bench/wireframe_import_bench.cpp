// The import of the largest wireframe corpus file into wire bodies, of the largest untrimmed-surface
// file into sheet bodies and of 200 filleted, drilled blocks as B-rep objects (written by Open
// CASCADE's writer) into solids, each with Open CASCADE's IGES reader and transfer of the same file
// in the same run.
#include "corpus_files.h"
#include "import_driver.h"
#include "parasolid_session.h"

#include <modeller/pk.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#ifdef IGES_BENCH_OCCT
#include "blocks_file.h"

#include <IGESControl_Reader.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#endif

namespace {

namespace fs = std::filesystem;

struct Imported {
    int result = 0;
    IgesPartArray first, second;
};

// Uses default options and hands back the result code with both part arrays, whose bodies stay in
// the session until DeleteBodies removes them.
Imported Import(const fs::path& file) {
    Imported r;
    IGES_OPTIONS options;
    const std::string path = file.string();
    // The driver's messages are not part of the timing.
    std::streambuf* kept = std::cerr.rdbuf();
    std::ostringstream quiet;
    std::cerr.rdbuf(quiet.rdbuf());
    r.result = iges::ImportIges(std::u16string(path.begin(), path.end()), &options, r.first, r.second);
    // The stream gets its own buffer back before quiet is destroyed, or later output to cerr would
    // go to a buffer that no longer exists.
    std::cerr.rdbuf(kept);
    return r;
}

// Removes the bodies of both arrays from the session, so that one iteration's results do not pile
// up under the next. A part without bodies makes no call.
void DeleteBodies(const Imported& r) {
    for (const IgesPartArray* parts : {&r.first, &r.second})
        for (const IGES_PART& part : *parts)
            if (!part.bodies.empty())
                PK_ENTITY_delete(static_cast<int>(part.bodies.size()), part.bodies.data());
}

using Kind = bool (*)(const fs::path&);

fs::path LargestFile(Kind kind) {
    const char* dir = std::getenv("IGES_CORPUS_DIR");
    fs::path largest;
    for (const fs::path& file :
         iges::testing::IgesFiles(dir && *dir ? fs::path(dir) : fs::path(IGES_CORPUS_DEFAULT))) {
        // The kind is asked first, so sizes are read only for matching files. On equal sizes the
        // file found first stays, and with no match the path stays empty, which the benchmarks
        // report as an error.
        if (kind(file) && (largest.empty() || fs::file_size(file) > fs::file_size(largest)))
            largest = file;
    }
    return largest;
}

// The file a benchmark imports, with the session started.
using FileOf = fs::path (*)();

fs::path Started(const fs::path& file) {
    // A function's static is initialised once, so the session starts on the first call only,
    // however many benchmarks ask; the comma gives the variable its value.
    static const bool started = (iges::StartParasolidSession(), true);
    (void)started;
    return file;
}
fs::path Wireframe() {
    return Started(LargestFile(iges::testing::IsWireframeFile));
}
fs::path UntrimmedSurfaces() {
    return Started(LargestFile(iges::testing::IsUntrimmedSurfaceFile));
}

void OurImport(benchmark::State& state, FileOf fileOf) {
    // Searching the corpus and starting the session come before the loop, so neither is timed.
    const fs::path file = fileOf();
    if (file.empty()) {
        state.SkipWithError("no such corpus file");
        return;
    }
    state.SetLabel(file.filename().string());
    for (auto _ : state) {
        const Imported r = Import(file);
        state.PauseTiming();
        DeleteBodies(r);
        state.ResumeTiming();
    }
}
// The first Wireframe is the name in the report, the second is the function passed as fileOf.
BENCHMARK_CAPTURE(OurImport, Wireframe, Wireframe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OurImport, UntrimmedSurfaces, UntrimmedSurfaces)->Unit(benchmark::kMillisecond);

#ifdef IGES_BENCH_OCCT
fs::path BrepBlocks() {
    // Asked for once per process, since the library may call a benchmark function several times to
    // settle its iteration count.
    static const fs::path file = bench::BlocksFile(IGES_BENCH_WORK_DIR, 1);
    return Started(file);
}
BENCHMARK_CAPTURE(OurImport, BrepSolids, BrepBlocks)->Unit(benchmark::kMillisecond);

void OpenCascadeReadAndTransfer(benchmark::State& state, FileOf fileOf) {
    const fs::path file = fileOf();
    if (file.empty()) {
        state.SkipWithError("no such corpus file");
        return;
    }
    state.SetLabel(file.filename().string());
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    for (auto _ : state) {
        // A new reader in each iteration starts with an empty model. The unit is set before the
        // read, so the transfer gives lengths in metres.
        IGESControl_Reader reader;
        Interface_Static::SetCVal("xstep.cascade.unit", "M");
        reader.ReadFile(file.string().c_str());
        benchmark::DoNotOptimize(reader.TransferRoots());
    }
}
BENCHMARK_CAPTURE(OpenCascadeReadAndTransfer, Wireframe, Wireframe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCascadeReadAndTransfer, UntrimmedSurfaces, UntrimmedSurfaces)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCascadeReadAndTransfer, BrepSolids, BrepBlocks)->Unit(benchmark::kMillisecond);
#endif

} // namespace
