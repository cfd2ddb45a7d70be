#include "platform/kits/SpeechSynthesis.h"

#include "platform/foundation/LibraryLoader.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <mutex>

namespace kit {

namespace {

constexpr const char* kMandarinVoice = "cmn";

// The reading in progress (espeak-ng keeps one synthesiser per process).
struct Reading {
    SynthesizedSpeech* speech = nullptr;
    std::size_t characters = 1;
};
Reading reading;

int collectSpeech(short* samples, int count, espeak_EVENT* events) {
    if (!reading.speech) return 1;
    if (samples && count > 0) reading.speech->samples.insert(reading.speech->samples.end(), samples, samples + count);
    for (const espeak_EVENT* event = events; event && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type != espeakEVENT_WORD) continue;
        const auto read = static_cast<std::size_t>(std::max(0, event->text_position - 1));
        reading.speech->words.push_back({event->audio_position / 1000.0, static_cast<int>(std::min<std::size_t>(
                                                                             100, read * 100 / reading.characters))});
    }
    return 0;
}

// The voice and the sound libraries it brings are loaded at the first reading, not at the
// program's start.
struct Voice {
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
    if (!loader.failure().empty()) return voice;
    voice.sampleRate = voice.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (voice.sampleRate > 0) voice.setSynthCallback(collectSpeech);
    return voice;
}

std::size_t characterCountOf(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

SynthesizedSpeech synthesizeSpeech(const std::string& utf8Text) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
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
    reading = {&speech, std::max<std::size_t>(1, characterCountOf(utf8Text))};
    const espeak_ERROR result =
        voice.synth(utf8Text.c_str(), utf8Text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    reading = {};
    if (result != EE_OK) {
        speech.error = "synthesis failed";
        speech.samples.clear();
    }
    return speech;
}

}  // namespace kit
