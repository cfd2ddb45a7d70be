#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qvtest {

// Sound as a device played it: signed 16-bit samples of one channel at `rate` frames a second.
struct HeardSound {
    std::vector<std::int16_t> samples;
    int rate = 48000;

    // The left channel of interleaved 16-bit frames in a raw file (SDL's disk audio output).
    static HeardSound fromRawFile(const std::filesystem::path& file, int rate, int channels);

    // Where the sample site's clip beeps (its tone at three times the pitch, once a second), in
    // seconds from the start of the sound: the first of each run of 5 ms windows with that many
    // more sign changes (a run within half a second of a beep's start belongs to that beep).
    std::vector<double> beepStarts() const;
    // Seconds from the first to the last sample louder than `level`; 0 when none is.
    double audibleSpan(int level = 500) const;
};

}  // namespace qvtest
