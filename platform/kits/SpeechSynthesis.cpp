/*
 * Turns a text into mono samples and word starts with espeak-ng, which is loaded at run time.
 * synthesizeSpeech() sets up the file's one `reading` under a mutex and calls the library, which
 * hands each buffer to collectSpeech() during that call. From there takeSound() appends the sound
 * up to the cap, and its answer decides whether synthesis goes on. The callback finds its target
 * only through `reading`, so that must be filled before the call and cleared after it.
 */
#include "platform/kits/SpeechSynthesis.h"

#include "platform/foundation/LibraryLoader.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kit {

namespace {

constexpr const char* kMandarinVoice = "cmn";

// The reading in progress (espeak-ng keeps one synthesiser per process).
struct Reading {
    SynthesizedSpeech* speech = nullptr;
    // At least 1, because the progress of a word is divided by it.
    std::size_t characters = 1;
    std::size_t mostSamples = 0;
    std::stop_token stop;
    bool stopped = false;
};
// Shared by synthesizeSpeech() and the callback, and changed only while the mutex of
// synthesizeSpeech() is held.
Reading reading;

// Takes the voice's sound and word starts within the reading's cap; returning 1 ends the synthesis.
int collectSpeech(short* samples, int count, espeak_EVENT* events) {
    if (!reading.speech) return 1;
    if (reading.stop.stop_requested()) {
        reading.stopped = true;
        return 1;
    }
    std::vector<SynthesizedSpeech::Word> words;
    // The library gives no event count; the array ends at the terminating event.
    for (const espeak_EVENT* event = events; event && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type != espeakEVENT_WORD) continue;
        // Positions count characters from 1, so the word at position 6 of a 20 character text has
        // 5 characters before it and gives progress 25.
        const auto read = static_cast<std::size_t>(std::max(0, event->text_position - 1));
        words.push_back({event->audio_position / 1000.0,
                         static_cast<int>(std::min<std::size_t>(100, read * 100 / reading.characters))});
    }
    // The library's last call brings a null buffer; it becomes an empty span, which takeSound()
    // accepts.
    const std::span<const std::int16_t> sound(samples, samples && count > 0 ? static_cast<std::size_t>(count) : 0);
    return takeSound(*reading.speech, sound, words, reading.mostSamples) ? 0 : 1;
}

// The voice and the sound libraries it brings are loaded at the first reading, not at the
// program's start.
struct Voice {
    // decltype only takes the functions' types, so the program does not need the library at link
    // time.
    decltype(&::espeak_Initialize) initialize = nullptr;
    decltype(&::espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&::espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&::espeak_Synth) synth = nullptr;
    int sampleRate = 0;
};

Voice loadVoice() {
    Voice voice;
    fnd::LibraryLoader loader;
    void* const library = loader.open("libespeak-ng.so.1");
    loader.resolve(library, "espeak_Initialize", voice.initialize);
    loader.resolve(library, "espeak_SetSynthCallback", voice.setSynthCallback);
    loader.resolve(library, "espeak_SetVoiceByName", voice.setVoiceByName);
    loader.resolve(library, "espeak_Synth", voice.synth);
    // Some pointers may be null after a failure, so none is called; sampleRate stays 0, which
    // synthesizeSpeech() reports as an error.
    if (!loader.failure().empty()) return voice;
    // In synchronous mode espeak_Synth returns only after its callbacks are done, which lets
    // `reading` point to a local. The option makes missing data an error result instead of ending
    // the process.
    voice.sampleRate = voice.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (voice.sampleRate > 0) voice.setSynthCallback(collectSpeech);
    return voice;
}

std::size_t characterCountOf(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

bool takeSound(SynthesizedSpeech& speech, std::span<const std::int16_t> samples,
               const std::vector<SynthesizedSpeech::Word>& words, std::size_t mostSamples) {
    if (speech.cut) return false;
    for (const auto& word : words) {
        if (word.seconds * speech.sampleRate < static_cast<double>(mostSamples)) speech.words.push_back(word);
    }
    // The inner min keeps the unsigned subtraction from wrapping when the cap is already reached.
    // With a cap of 1000 samples and 900 held, a buffer of 300 gives 100 and cuts the reading.
    const std::size_t taken = std::min(mostSamples - std::min(mostSamples, speech.samples.size()), samples.size());
    speech.samples.insert(speech.samples.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(taken));
    if (taken == samples.size()) return true;
    speech.cut = true;
    if (!speech.words.empty()) {
        // Continuing that case at 1000 samples a second, a last word starting at 0.8 seconds
        // leaves 800 samples, and the word itself is removed.
        const auto start = static_cast<std::size_t>(speech.words.back().seconds * speech.sampleRate);
        speech.words.pop_back();
        speech.samples.resize(std::min(start, speech.samples.size()));
        speech.samples.shrink_to_fit();
    }
    return false;
}

SynthesizedSpeech synthesizeSpeech(const std::string& utf8Text, double mostSeconds, std::stop_token stop) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // Loaded once, under the lock; a failed load is kept too, so later calls give the same error
    // without trying again.
    static const Voice voice = loadVoice();
    SynthesizedSpeech speech;
    if (voice.sampleRate <= 0) {
        speech.error = "no voice data";
        return speech;
    }
    if (voice.setVoiceByName(kMandarinVoice) != EE_OK) {
        speech.error = "no Mandarin voice";
        return speech;
    }
    speech.sampleRate = voice.sampleRate;
    // 600 seconds at 22050 samples a second allow 13230000 samples; a negative length counts as 0.
    const auto mostSamples = static_cast<std::size_t>(std::llround(std::max(0.0, mostSeconds) * voice.sampleRate));
    reading = {&speech, std::max<std::size_t>(1, characterCountOf(utf8Text)), mostSamples, std::move(stop)};
    // A reading stopped while it waited for the mutex skips the synthesis altogether.
    const espeak_ERROR result = reading.stop.stop_requested()
                                    ? EE_OK
                                    : voice.synth(utf8Text.c_str(), utf8Text.size() + 1, 0, POS_CHARACTER, 0,
                                                  espeakCHARS_UTF8, nullptr, nullptr);
    // Must be read before `reading` is cleared, which also drops the token moved into it.
    const bool stopped = reading.stopped || reading.stop.stop_requested();
    reading = {};
    if (stopped || result != EE_OK) {
        speech.error = stopped ? "stopped" : "synthesis failed";
        speech.stopped = stopped;
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<std::int16_t>().swap(speech.samples);
        speech.words.clear();
        speech.cut = false;
    }
    return speech;
}

}  // namespace kit
