#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// A text read aloud: its sound (mono, signed 16-bit) and where each word starts.
struct SynthesizedSpeech {
    struct Word {
        double seconds = 0;      // where the word starts in the sound
        int progress = 0;        // the share of the text read by then, 0 to 100
    };
    std::vector<std::int16_t> samples;
    int sampleRate = 0;
    std::vector<Word> words;
    std::string error;  // why nothing could be read, when nothing could

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

// The voice of the speech kit: espeak-ng with its Mandarin voice ("cmn"), one reading at a
// time. Blocks: background threads only.
SynthesizedSpeech synthesizeSpeech(const std::string& utf8Text);

}  // namespace kit
