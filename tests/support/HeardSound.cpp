/*
 * Turns raw recorded audio into samples and measures it: where beeps begin, judged by how often
 * the signal changes sign, and how long sound is heard. Times come from sample positions divided
 * by the rate.
 */
#include "tests/support/HeardSound.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qvtest {

HeardSound HeardSound::fromRawFile(const std::filesystem::path& file, int rate, int channels) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    HeardSound sound;
    sound.rate = rate;
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels);
    // An incomplete frame at the end is dropped; a file that cannot be opened gives no samples.
    for (std::size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
        const auto low = static_cast<unsigned char>(bytes[at]);
        const auto high = static_cast<unsigned char>(bytes[at + 1]);
        // Low byte first: the bytes 0x00 0x80 become 0x8000, which is -32768.
        sound.samples.push_back(static_cast<std::int16_t>(low | (high << 8)));
    }
    return sound;
}

std::vector<double> HeardSound::beepStarts() const {
    // The tone changes sign about 5 times in 5 ms, its beep about 15 times.
    const std::size_t window = static_cast<std::size_t>(rate / 200);
    std::vector<double> starts;
    bool inBeep = false;
    // At 48000 frames a second a window is 240 samples. A rate below 200 makes it 0, and the check
    // keeps the loop from running forever.
    for (std::size_t start = 0; window > 0 && start + window <= samples.size(); start += window) {
        int changes = 0;
        for (std::size_t i = start + 1; i < start + window; ++i) changes += (samples[i - 1] < 0) != (samples[i] < 0);
        const bool beep = changes >= 12;
        const double at = static_cast<double>(start) / rate;
        // A beep broken by a moment of silence is still one beep.
        if (beep && !inBeep && (starts.empty() || at - starts.back() > 0.5)) starts.push_back(at);
        inBeep = beep;
    }
    return starts;
}

double HeardSound::audibleSpan(int level) const {
    std::size_t first = samples.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) <= level) continue;
        if (first == samples.size()) first = i;
        last = i;
    }
    // A single loud sample also gives 0, as first and last are then the same.
    return first == samples.size() ? 0 : static_cast<double>(last - first) / rate;
}

}  // namespace qvtest
