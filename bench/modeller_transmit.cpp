// Transmit and receive of a part with many coloured bodies, through the memory frustrum.
#include "memory_frustrum.h"
#include "test_bodies.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Both benchmarks transmit under this one name, and the receive and the size lookups use it too,
// so it must stay the same for all of them.
constexpr const char* key = "many_bodies.xmt_txt";

std::vector<PK_BODY_t> coloured_blocks(int n) {
    std::vector<PK_BODY_t> bodies;
    for (int i = 0; i < n; ++i) {
        // Blocks stand in rows of 20, 0.05 apart, more than their 0.01 by 0.02 footprint, so none
        // touch: i = 23 lands at x 0.15, y 0.05.
        const PK_BODY_t block = test_bodies::block(0.01, 0.02, 0.03, {{0.05 * (i % 20), 0.05 * (i / 20), 0}});
        test_bodies::colour_all(block, {1, 0, 0});
        bodies.push_back(block);
    }
    return bodies;
}

void transmit(const std::vector<PK_BODY_t>& bodies) {
    PK_PART_transmit_o_t options;
    test_bodies::check(PK_PART_transmit(static_cast<int>(bodies.size()), bodies.data(), key, &options));
}

void BM_Transmit(benchmark::State& state) {
    memory_frustrum::start_session();
    const auto bodies = coloured_blocks(static_cast<int>(state.range(0)));
    for (auto _ : state)
        transmit(bodies);
    // The size is that of the file the loop left under the key, so at least one transmit must have
    // come first.
    state.SetBytesProcessed(state.iterations() * memory_frustrum::files().at(key).size());
    memory_frustrum::stop_session();
}

void BM_Receive(benchmark::State& state) {
    memory_frustrum::start_session();
    // One transmit ahead of the loop provides the file that every iteration receives.
    transmit(coloured_blocks(static_cast<int>(state.range(0))));
    PK_PART_receive_o_t options;
    for (auto _ : state) {
        int n = 0;
        PK_PART_t* parts = nullptr;
        test_bodies::check(PK_PART_receive(key, &options, &n, &parts));
        // Freeing the array does not delete the parts it lists, so both go, outside the timing;
        // otherwise each iteration would add its bodies to the session.
        state.PauseTiming();
        test_bodies::check(PK_ENTITY_delete(n, parts));
        PK_MEMORY_free(parts);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * memory_frustrum::files().at(key).size());
    memory_frustrum::stop_session();
}

BENCHMARK(BM_Transmit)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Receive)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
