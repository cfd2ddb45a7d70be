/*
 * Finds a picture's width and height in its first bytes, keeping no state. pixelSizeFromHeader
 * picks a format by the leading signature and hands the same bytes to that format's reader, which
 * returns nothing when they end too early. The byte helpers do not check bounds, so each reader
 * tests the length before it calls them.
 */
#include "platform/graphics/ImageHeader.h"

#include <webp/decode.h>

namespace gfx {

namespace {

// The cast matters where char is signed: a 0xFF byte would otherwise widen to 0xFFFFFFFF and match
// no marker test.
std::uint32_t headerByte(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint32_t headerBigEndian16(std::string_view bytes, std::size_t at) { return headerByte(bytes, at) << 8 | headerByte(bytes, at + 1); }

std::uint32_t headerBigEndian32(std::string_view bytes, std::size_t at) {
    return headerBigEndian16(bytes, at) << 16 | headerBigEndian16(bytes, at + 2);
}

// Low byte first: 0x40 0x01 gives 64 + 256 = 320.
std::uint32_t headerLittleEndian16(std::string_view bytes, std::size_t at) { return headerByte(bytes, at) | headerByte(bytes, at + 1) << 8; }

std::optional<PixelSize> pngHeaderSize(std::string_view bytes) {
    // Signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return PixelSize{headerBigEndian32(bytes, 16), headerBigEndian32(bytes, 20)};
}

std::optional<PixelSize> gifHeaderSize(std::string_view bytes) {
    if (bytes.size() < 10) return std::nullopt;
    return PixelSize{headerLittleEndian16(bytes, 6), headerLittleEndian16(bytes, 8)};
}

// The first start-of-frame segment holds the size; segments before it are skipped by length.
std::optional<PixelSize> jpegHeaderSize(std::string_view bytes) {
    // Starts behind the two-byte start marker that pixelSizeFromHeader has already matched.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (headerByte(bytes, at) != 0xFF) return std::nullopt;
        const std::uint32_t marker = headerByte(bytes, at + 1);
        // Repeated 0xFF bytes are padding; moving one byte makes the last of them the marker's
        // prefix.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length field to skip by.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::uint32_t length = headerBigEndian16(bytes, at + 2);
        // C4, C8 and CC lie in the range but do not start a frame.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > bytes.size()) return std::nullopt;
            return PixelSize{headerBigEndian16(bytes, at + 7), headerBigEndian16(bytes, at + 5)};
        }
        // The length counts its own two bytes but not the marker: a segment at 20 with length 16
        // leads to 38.
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<PixelSize> webpHeaderSize(std::string_view bytes) {
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &width, &height)) return std::nullopt;
    return PixelSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

}  // namespace

std::optional<PixelSize> pixelSizeFromHeader(std::string_view bytes) {
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return pngHeaderSize(bytes);
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a") return gifHeaderSize(bytes);
    if (bytes.size() >= 3 && headerByte(bytes, 0) == 0xFF && headerByte(bytes, 1) == 0xD8 && headerByte(bytes, 2) == 0xFF)
        return jpegHeaderSize(bytes);
    // The size test must come first, because substr(8, 4) throws on fewer than 8 bytes.
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP") return webpHeaderSize(bytes);
    return std::nullopt;
}

}  // namespace gfx
