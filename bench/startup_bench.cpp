// The whole start of the program, from process start to the main window's first idle pass (where
// a batch run closes the window and ends), with no document and with one sample drawing.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

void BM_Startup(benchmark::State& state) {
    QTemporaryDir config;
    QTemporaryDir tmp; // a private folder of its own: no running instance takes the file
    setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    setenv("TMPDIR", tmp.path().toUtf8().constData(), 1);
    setenv("OSTREL_UI", "batch", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char program[] = OSTREL_PROGRAM;
    QByteArray drawing = QFileInfo(OSTREL_PROGRAM).dir().filePath("Samples/Bracket.grb").toUtf8();
    char* argv[] = {program, state.range(0) ? drawing.data() : nullptr, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("start-up failed");
            return;
        }
    }
}
BENCHMARK(BM_Startup)->ArgName("drawing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
