// The import of a 5,400-face file of trimmed surfaces (read, convert, sew into parts, write the
// transmit files), with Open CASCADE's read and transfer of the same file in the same run. The file
// is made by Open CASCADE's writer: 200 filleted, drilled blocks in faces mode. Where its writer makes
// a 144 a dependent member of a block's group (402), which our import skips as such, the file timed
// has it marked independent, the one change; both readers read that file.
#include "blocks_file.h"
#include "import_driver.h"
#include "import_results.h"
#include "parasolid_session.h"

#include <modeller/pk.h>

#include <benchmark/benchmark.h>

#include <IGESControl_Reader.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

void DeleteBodies(const IgesPartArray& parts) {
    for (const IGES_PART& part : parts)
        if (!part.bodies.empty())
            PK_ENTITY_delete(static_cast<int>(part.bodies.size()), part.bodies.data());
}

void OurImport(benchmark::State& state) {
    static const bool started = (iges::StartParasolidSession(), true);
    (void)started;
    const fs::path& file = FacesFile();
    const fs::path results = fs::path(IGES_BENCH_WORK_DIR) / "trimmed-import";
    fs::create_directories(results);
    const std::string folder = results.string() + "/";
    const std::string path = file.string();
    for (auto _ : state) {
        IGES_OPTIONS options;
        options.sewBodies = 1;
        IgesPartArray first, second;
        // The driver's messages are not part of the timing.
        std::streambuf* kept = std::cerr.rdbuf();
        std::ostringstream quiet;
        std::cerr.rdbuf(quiet.rdbuf());
        const int imported =
            iges::ImportIges(std::u16string(path.begin(), path.end()), &options, first, second);
        const bool written = iges::TransmitImportResults(folder, first, second);
        std::cerr.rdbuf(kept);
        state.PauseTiming();
        if (!imported || !written || first.size() < 2)
            state.SkipWithError("the import made no part");
        DeleteBodies(first);
        DeleteBodies(second);
        iges::RemoveImportResults(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(OurImport)->Unit(benchmark::kMillisecond);

void OpenCascadeReadAndTransfer(benchmark::State& state) {
    const fs::path& file = FacesFile();
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    for (auto _ : state) {
        IGESControl_Reader reader;
        Interface_Static::SetCVal("xstep.cascade.unit", "M");
        reader.ReadFile(file.string().c_str());
        benchmark::DoNotOptimize(reader.TransferRoots());
    }
}
BENCHMARK(OpenCascadeReadAndTransfer)->Unit(benchmark::kMillisecond);

} // namespace
