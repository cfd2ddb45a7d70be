#pragma once

#include <cstdint>

namespace gfx {

// The largest picture file Image::fromFile reads (a bigger one gives a null image).
inline constexpr std::uintmax_t kMostPictureFileBytes = 32u << 20;

}  // namespace gfx
