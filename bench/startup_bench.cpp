// The whole start of the program, from process start to the main window's first idle pass with
// every bar of the edition (where a batch run closes the window and ends), with no document and
// with one sample drawing, and with and without the splash: the second program folder is the first
// without "Banner.bmp". What add-ons and text browsers add: the folder without the splash, with and
// without an add-on that starts with the program (its command, toolbar and menu command) and a
// list of text browsers (read at start, their libraries loaded on first use). Beside it an empty
// Qt main window started the same way. Each reports the peak resident memory of the process.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// The program folder again, all but the splash's picture; the program is a copy, as it takes its
// folder from its own path.
QString FolderWithoutSplash(const QTemporaryDir& folder) {
    const QDir original = QFileInfo(OSTREL_PROGRAM).dir();
    for (const QFileInfo& entry : original.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = folder.filePath(entry.fileName());
        if (entry.fileName() == QLatin1String("Banner.bmp"))
            continue;
        const bool made = entry.absoluteFilePath() == QFileInfo(OSTREL_PROGRAM).absoluteFilePath()
                              ? QFile::copy(entry.absoluteFilePath(), target)
                              : QFile::link(entry.absoluteFilePath(), target);
        if (!made)
            return {};
    }
    return folder.filePath(QFileInfo(OSTREL_PROGRAM).fileName());
}

// A profile and a private folder of the run's own (no running instance takes the file), on the
// offscreen platform; `batch` answers the program's questions without a person.
struct IsolatedRun {
    explicit IsolatedRun(bool batch) {
        setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
        setenv("TMPDIR", tmp.path().toUtf8().constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (batch)
            setenv("OSTREL_UI", "batch", 1);
    }
    QTemporaryDir config;
    QTemporaryDir tmp;
};

// Runs the program to its end for each iteration, with the peak resident memory as a counter.
void RunEach(benchmark::State& state, char* const argv[]) {
    long peakKb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("start-up failed");
            return;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
}

void BM_Startup(benchmark::State& state) {
    const IsolatedRun run(true);
    QTemporaryDir withoutSplash;
    QByteArray program = OSTREL_PROGRAM;
    if (state.range(1) == 0) {
        program = FolderWithoutSplash(withoutSplash).toUtf8();
        if (program.isEmpty()) {
            state.SkipWithError("cannot make the program folder without the splash");
            return;
        }
    }
    QByteArray drawing = QFileInfo(OSTREL_PROGRAM).dir().filePath("Samples/Bracket.grb").toUtf8();
    char* argv[] = {program.data(), state.range(0) ? drawing.data() : nullptr, nullptr};
    RunEach(state, argv);
}
BENCHMARK(BM_Startup)
    ->ArgNames({"drawing", "splash"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

bool WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

void BM_StartupWithAddOns(benchmark::State& state) {
    const IsolatedRun run(true);
    QTemporaryDir folder;
    QByteArray program = FolderWithoutSplash(folder).toUtf8();
    if (program.isEmpty()) {
        state.SkipWithError("cannot make the program folder");
        return;
    }
    if (state.range(0) &&
        (!WriteFile(folder.filePath("Applications.ini"),
                    "[SampleAddOn]\nDLL=SampleAddOn.so\nAutoStart=1\n") ||
         !WriteFile(folder.filePath("TextBrowsers.ini"),
                    "[Sample]\nDLL=SampleTextBrowser.so\nCHAR=120\nCONTROL=1\nSHIFT=1\nTEXT=Sample\n"))) {
        state.SkipWithError("cannot write the add-on and browser lists");
        return;
    }
    char* argv[] = {program.data(), nullptr};
    RunEach(state, argv);
}
BENCHMARK(BM_StartupWithAddOns)->ArgName("addons")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EmptyQtMainWindow(benchmark::State& state) {
    const IsolatedRun run(false);
    char program[] = EMPTY_MAIN_WINDOW;
    char* argv[] = {program, nullptr};
    RunEach(state, argv);
}
BENCHMARK(BM_EmptyQtMainWindow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
