#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

// The largest picture file Image::fromFile reads (a bigger one gives a null image).
inline constexpr std::uintmax_t kMostPictureFileBytes = 32u << 20;
// The longest picture body a download of outside content keeps (a longer one fails the download).
inline constexpr std::size_t kMostDownloadedPictureBytes = 20u << 20;

}  // namespace gfx
