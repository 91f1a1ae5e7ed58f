// The start of the program, from process start to the main window's first idle pass with every
// bar of the edition, shown (the program reports that pass through the pipe OSTREL_READY_FD names;
// a batch run then closes the window and ends), with no document and with one sample drawing, and
// with and without the splash: the second program folder is the first without "Banner.bmp". What
// add-ons and text browsers add: the folder without the splash, with and without an add-on that
// starts with the program (its command, toolbar and menu command) and a list of text browsers
// (read at start, their libraries loaded on first use). Beside it an empty Qt main window started
// and measured the same way. Each reports the peak resident memory of the process and the whole
// run, to its exit (the close, the saving of the layout and the profile, the teardown), as
// counters.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The child's end of the pipe it reports its first idle pass through.
constexpr int kReadyFd = 100;

struct Pipe {
    Pipe() { made = ::pipe2(fds, O_CLOEXEC) == 0; }
    ~Pipe() {
        closeEnd(0);
        closeEnd(1);
    }
    void closeEnd(int end) {
        if (fds[end] >= 0)
            ::close(fds[end]);
        fds[end] = -1;
    }
    bool made = false;
    int fds[2] = {-1, -1};
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

// Runs the program to its end for each iteration; the time is the time to its ready report, the
// peak resident memory and the whole run are counters.
void RunEach(benchmark::State& state, char* const argv[]) {
    setenv("OSTREL_READY_FD", std::to_string(kReadyFd).c_str(), 1);
    long peakKb = 0;
    double wholeRuns = 0;
    for (auto _ : state) {
        Pipe ready;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready.fds[1], kReadyFd);
        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        const bool spawned = ready.made && posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!spawned) {
            state.SkipWithError("cannot start the program");
            return;
        }
        ready.closeEnd(1);
        char byte = 0;
        const bool reported = ::read(ready.fds[0], &byte, 1) == 1;
        const Clock::time_point shown = Clock::now();
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const Clock::time_point end = Clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !reported) {
            state.SkipWithError(reported ? "start-up failed" : "no report of the shown window");
            return;
        }
        state.SetIterationTime(Seconds(shown - start));
        wholeRuns += Seconds(end - start);
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
    state.counters["whole_run_ms"] =
        benchmark::Counter(wholeRuns * 1000.0, benchmark::Counter::kAvgIterations);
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
    ->UseManualTime()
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
BENCHMARK(BM_StartupWithAddOns)
    ->ArgName("addons")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_EmptyQtMainWindow(benchmark::State& state) {
    const IsolatedRun run(false);
    char program[] = EMPTY_MAIN_WINDOW;
    char* argv[] = {program, nullptr};
    RunEach(state, argv);
}
BENCHMARK(BM_EmptyQtMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
