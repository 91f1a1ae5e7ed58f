// What filling the icon list adds to start-up: the 253 resource icons, loaded as start-up loads
// them, into a fresh application's list.
#include "app/vek32_app.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadIcons(benchmark::State& state) {
    for (auto _ : state) {
        CVek32App app;
        for (unsigned id : StartupIconIds(128))
            app.AddResourceIcon(id);
        benchmark::DoNotOptimize(app.IconCount());
    }
}
BENCHMARK(BM_LoadIcons)->Unit(benchmark::kMicrosecond);

} // namespace
