#pragma once

// Decoders and encoders behind gfx::Image. Included by graphics .cpp files only.

#include "platform/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace gfx::codec {

using ByteSpan = std::span<const std::uint8_t>;

// The most pixels one decoded picture may hold, all frames of an animation together (with what
// its decoder holds besides them); a still picture above it is refused before its pixels are
// allocated, an animation stops at it.
inline constexpr std::size_t kMaxPicturePixels = std::size_t{1} << 24;
// The most frames kept from one animation (each frame costs more than its pixels).
inline constexpr std::size_t kMaxPictureFrames = 1024;

// Each decoder gives a picture at scale 1, or a null picture for bytes it cannot read.
Image decodePng(ByteSpan bytes);
Image decodeJpeg(ByteSpan bytes);
Image decodeGif(ByteSpan bytes);
Image decodeWebp(ByteSpan bytes);

// Pixels given upright (orientation already applied).
Bytes encodePng(const Image& upright);
Bytes encodeJpeg(const Image& upright, int quality);

// Straight RGBA bytes <-> premultiplied ARGB words.
std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
void unpremultiply(std::uint32_t pixel, std::uint8_t* rgba);

}  // namespace gfx::codec
