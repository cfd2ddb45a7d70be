#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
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
    std::string error;     // why nothing could be read, when nothing could
    bool cut = false;      // the text's sound went past the most asked for: the rest is not read
    bool stopped = false;  // a stop ended the synthesis (error "stopped", no sound)

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

// The voice of the speech kit: espeak-ng with its Mandarin voice ("cmn"), one reading at a
// time. Blocks: background threads only.
//
// At most `mostSeconds` of sound are made: a text whose sound goes past them is cut at the start
// of the last word that began within them (at the cap itself when none began), so that no word
// is heard in part, and the rest of the text is not synthesised at all. A stop requested through
// `stop` ends the synthesis within one of the voice's buffers (tens of milliseconds of sound):
// the result is then the error "stopped" with no sound.
SynthesizedSpeech synthesizeSpeech(const std::string& utf8Text, double mostSeconds, std::stop_token stop = {});

// Adds one buffer of a reading's sound and the words that start in it to `speech`, keeping at most
// `mostSamples` samples and the words that start within them. A buffer that does not fit cuts
// the reading: the sound then ends where its last word began (at the cap when no word began),
// and the answer is false (synthesis stops there).
bool takeSound(SynthesizedSpeech& speech, std::span<const std::int16_t> samples,
               const std::vector<SynthesizedSpeech::Word>& words, std::size_t mostSamples);

}  // namespace kit
