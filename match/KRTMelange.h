#pragma once

#include <cstdint>
#include <string>

// One comment waiting to roll across the barrage strip: its text and the room it was posted in.
struct KRTMelange {
    std::string text;
    std::int64_t room = 0;
};
