// Stored preferences: the cost of a read against a plain hash-map lookup, and of a flushed write
// (what every Statistics write does) against an unflushed one. Prints the ratios at the end.
#include "engine/prefs/Prefs.h"
#include "engine/core/Log.h"

#include "bench/support/TimeCollector.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace {

// Times two pairs of loops and prints one quotient for each. The read pair fills a hash map and an
// in-memory store with the same keys and looks up the same one; the write pair opens a store in a
// fresh temporary folder and differs in calling Save after each write. The collector carries the
// times to main, which divides them once all runs are done.
constexpr int kKeys = 64;

std::string Key(int i) {
    return "Analytics_Key" + std::to_string(i);
}

void BM_BaselineHashMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kKeys; ++i)
        map[Key(i)] = i;
    // Built outside the loop so that string formatting is not timed. 17 is below kKeys, so the
    // lookup finds its entry.
    std::string key = Key(17);
    for (auto _ : state) {
        auto it = map.find(key);
        benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
    }
}
BENCHMARK(BM_BaselineHashMapLookup);

void BM_PrefsGetInt(benchmark::State& state) {
    auto prefs = engine::Prefs::InMemory();
    for (int i = 0; i < kKeys; ++i)
        prefs->SetInt(Key(i), i);
    std::string key = Key(17);
    for (auto _ : state)
        benchmark::DoNotOptimize(prefs->GetInt(key, 0));
}
BENCHMARK(BM_PrefsGetInt);

std::string TempStoreFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "herogate-bench-XXXXXX").string();
    // mkdtemp replaces the six trailing X's in place, hence the writable buffer, and creates the
    // folder. Each call gets its own, so no run sees an earlier run's data.
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_PrefsSetIntUnflushed(benchmark::State& state) {
    std::string folder = TempStoreFolder();
    {
        auto prefs = engine::Prefs::OpenFolder(folder);
        int v = 0;
        // The value alternates 1, 0, 1, 0, so each write changes what is stored.
        for (auto _ : state)
            prefs->SetInt("Vibration", ++v & 1);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsSetIntUnflushed);

void BM_PrefsSetIntAndSave(benchmark::State& state) {
    std::string folder = TempStoreFolder();
    {
        auto prefs = engine::Prefs::OpenFolder(folder);
        int v = 0;
        for (auto _ : state) {
            // A rising number gives every Save a changed value to write.
            prefs->SetInt("Level", ++v);
            prefs->Save();
        }
    }
    // Runs after the inner block has destroyed prefs, so the store is gone before its folder.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsSetIntAndSave);

class Collector : public bench_support::TimeCollector {
public:
    // Colour is kept for a terminal; piped or redirected output gets plain columns.
    Collector() : TimeCollector(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
};

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    auto ratio = [&](const char* a, const char* b) {
        // Skips the line when a filter left out either side or the divisor is not positive. 50 ns
        // against 25 ns prints 2.00.
        if (!collector.ns.count(a) || !collector.ns.count(b) || collector.ns[b] <= 0) return;
        std::printf("%s / %s = %.2f\n", a, b, collector.ns[a] / collector.ns[b]);
    };
    ratio("BM_PrefsGetInt", "BM_BaselineHashMapLookup");
    ratio("BM_PrefsSetIntAndSave", "BM_PrefsSetIntUnflushed");
    benchmark::Shutdown();
}
