/*
 * Mixes active voices into mono blocks. Play lets Pick choose a slot, ends whatever sounded there
 * and returns a handle of slot and generation; End raises the generation, which makes earlier
 * handles to that slot stale. Render advances the voices, ends finished one-shots and runs the sum
 * through the limiter.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

namespace engine::audio {

// At least one voice is made, even when the options ask for 0 or fewer.
Mixer::Mixer(const MixerOptions& options, int sampleRate)
    : voices_(static_cast<size_t>(std::max(1, options.voices))),
      limiter_(options.ceiling, options.releaseSeconds, sampleRate), sampleRate_(sampleRate) {
    busGain_[Index(Bus::Effects)] = options.effectsGain;
    busGain_[Index(Bus::Music)] = options.musicGain;
}

// The group limit is checked before free voices: with a limit of 3 and three already sounding, the
// oldest of those is returned even if other slots are idle. Null means that nothing may give way.
Mixer::Voice* Mixer::Pick(const PlayRequest& request) {
    // Its own oldest voice, once a sound plays as many as it may.
    if (request.group && request.limit > 0) {
        int count = 0;
        Voice* oldest = nullptr;
        for (Voice& v : voices_)
            if (v.active && v.group == request.group) {
                ++count;
                if (!oldest || v.started < oldest->started) oldest = &v;
            }
        if (count >= request.limit) return oldest;
    }
    for (Voice& v : voices_)
        if (!v.active) return &v;
    Voice* oldest = nullptr;
    for (Voice& v : voices_)
        if (!v.loop && (!oldest || v.started < oldest->started)) oldest = &v;
    return oldest;
}

VoiceHandle Mixer::Play(PlayRequest request) {
    // Empty buffers must be refused here: a looping voice of zero length would never advance in
    // Render, and its loop would not end.
    if (!request.buffer || request.buffer->samples.empty()) return {};
    Voice* v = Pick(request);
    if (!v) return {}; // every voice loops
    if (v->active) {
        ++stolen_;
        End(*v);
    }
    v->buffer = std::move(request.buffer);
    v->position = 0;
    v->gain = request.gain;
    v->bus = request.bus;
    v->loop = request.loop;
    v->group = request.group;
    // A running count instead of a clock, so two starts never tie when the oldest or newest is
    // sought.
    v->started = ++starts_;
    v->active = true;
    return VoiceHandle{static_cast<uint32_t>(v - voices_.data()), v->generation};
}

void Mixer::End(Voice& v) {
    v.active = false;
    v.buffer.reset();
    // 0 stays the empty handle's generation.
    if (++v.generation == 0) v.generation = 1;
}

void Mixer::Stop(VoiceHandle voice) {
    if (IsPlaying(voice)) End(voices_[voice.slot]);
}

void Mixer::StopAll() {
    for (Voice& v : voices_)
        if (v.active) End(v);
}

void Mixer::StopAllBut(VoiceHandle keep) {
    for (Voice& v : voices_)
        if (v.active && !(static_cast<uint32_t>(&v - voices_.data()) == keep.slot &&
                          v.generation == keep.generation))
            End(v);
}

VoiceHandle Mixer::Find(const SoundBuffer* buffer) const {
    const Voice* newest = nullptr;
    for (const Voice& v : voices_)
        if (v.active && v.buffer.get() == buffer && (!newest || v.started > newest->started))
            newest = &v;
    if (!newest) return {};
    return VoiceHandle{static_cast<uint32_t>(newest - voices_.data()), newest->generation};
}

bool Mixer::IsPlaying(VoiceHandle voice) const {
    return voice && voice.slot < voices_.size() && voices_[voice.slot].active &&
           voices_[voice.slot].generation == voice.generation;
}

const SoundBuffer* Mixer::BufferOf(VoiceHandle voice) const {
    return IsPlaying(voice) ? voices_[voice.slot].buffer.get() : nullptr;
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void Mixer::Render(float* out, size_t frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const std::vector<float>& s = v.buffer->samples;
        const size_t n = s.size();
        const size_t b = Index(v.bus);
        const bool audible = !muted_ && busOn_[b];
        const float gain = v.gain * busGain_[b];
        size_t done = 0;
        while (done < frames) {
            // Copies up to the end of the block or of the buffer, whichever is nearer. For 64
            // frames at position 90 of a 100-sample loop, the first run is 10, then the position
            // wraps to 0 and the second run is 54.
            const size_t run = std::min(frames - done, n - v.position);
            if (audible)
                for (size_t i = 0; i < run; ++i)
                    out[done + i] += s[v.position + i] * gain;
            done += run;
            v.position += run;
            if (v.position < n) continue;
            if (!v.loop) break;
            v.position = 0;
        }
        // Also catches a one-shot whose last sample falls exactly on the end of the block, so it
        // does not stay active until the next call.
        if (!v.loop && v.position >= n) End(v);
    }
    // The limiter runs over silent blocks too, so its state moves on with the output.
    for (size_t i = 0; i < frames; ++i)
        out[i] = limiter_.Process(out[i]);
    framesRendered_ += frames;
}

} // namespace engine::audio
