// The mixer's render with every voice busy (a burst of shots over the music): time per mixed
// sample against a hand-written loop that adds the same buffers at the same gains, and the part
// of real time one render of a device buffer takes. Prints the ratios at the end.
#include "engine/audio/Mixer.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"

#include "bench/support/TimeCollector.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace engine::audio;

constexpr int kVoices = 24;
constexpr size_t kFrames = 512; // one device buffer

std::shared_ptr<const SoundBuffer> Shot(float hz) {
    SynthTone t;
    t.waveform = Waveform::Square;
    t.frequency = hz;
    t.endFrequency = hz / 3;
    t.duration = 2.0f;
    return std::make_shared<const SoundBuffer>(Synthesizer::Render({t}, 0.3f));
}

std::vector<std::shared_ptr<const SoundBuffer>> Buffers() {
    std::vector<std::shared_ptr<const SoundBuffer>> b;
    for (int i = 0; i < kVoices; ++i)
        b.push_back(Shot(300.0f + 40.0f * i));
    return b;
}

// The floor: the same buffers summed at their gains, no voices, buses or limiter.
void BM_BaselineHandWrittenSum(benchmark::State& state) {
    const auto buffers = Buffers();
    std::vector<float> out(kFrames);
    size_t position = 0;
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (const auto& b : buffers)
            for (size_t i = 0; i < kFrames; ++i)
                out[i] += b->samples[(position + i) % b->frames()] * 0.8f;
        position += kFrames;
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BaselineHandWrittenSum)->Unit(benchmark::kMicrosecond);

void BM_MixerRenderAllVoices(benchmark::State& state) {
    const auto buffers = Buffers();
    MixerOptions o;
    o.voices = kVoices;
    Mixer mixer(o);
    std::vector<float> out(kFrames);
    for (auto _ : state) {
        // Voices that ended are started again, so every voice stays busy.
        if (mixer.activeVoices() < kVoices)
            for (const auto& b : buffers) {
                PlayRequest r;
                r.buffer = b;
                r.gain = 0.8f;
                r.loop = true;
                if (mixer.activeVoices() < kVoices) mixer.Play(r);
            }
        mixer.Render(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixerRenderAllVoices)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    bench_support::TimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const char* base = "BM_BaselineHandWrittenSum";
    const char* mix = "BM_MixerRenderAllVoices";
    if (collector.ns.count(base) && collector.ns.count(mix) && collector.ns[base] > 0) {
        // Adjusted times are in microseconds per render of one device buffer.
        const double bufferMicros = 1e6 * double(kFrames) / kSampleRate;
        std::printf("%s / %s = %.2f; one render of %zu frames with %d voices takes %.2f%% of the "
                    "%.0f us it plays for\n",
                    mix, base, collector.ns[mix] / collector.ns[base], kFrames, kVoices,
                    100.0 * collector.ns[mix] / bufferMicros, bufferMicros);
    }
    benchmark::Shutdown();
}
