/*
 * Decodes and encodes JPEG in memory through libjpeg. decodeJpeg gets the pixels from decodeInto,
 * then walks the raw bytes separately for the EXIF orientation; encodeJpeg flattens alpha into
 * packed RGB and passes it to encodeInto. Both inner functions set a jump point before using
 * libjpeg, so a fatal error lands in their cleanup branch and comes back as false, which the outer
 * functions turn into an empty result.
 */
#include "platform/graphics/internal/ImageCodecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace gfx::codec {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back out.
struct ErrorManager {
    // Must stay the first member: onError casts libjpeg's pointer to `base` back to the whole
    // ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(manager->jump, 1);
}

// A progressive file may repeat its scans over the whole picture without end: past this many the
// picture is refused (ordinary files have about ten).
constexpr int kMostScans = 100;

// libjpeg calls this as its progress monitor during decoding; scan 101 leaves by the same jump as
// a fatal error.
void stopAfterTooManyScans(j_common_ptr info) {
    if (!info->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans) onError(info);
}

// Replaces the handler for warnings and trace messages, so damage that libjpeg can work around
// does not stop the decoding.
void silence(j_common_ptr, int) {}

void silenceOutput(j_common_ptr) {}

// The EXIF orientation (1..8) in an APP1 "Exif" segment, 1 when absent or unreadable.
int exifOrientation(ByteSpan bytes) {
    // Skips the two-byte start-of-image marker.
    std::size_t i = 2;
    while (i + 4 <= bytes.size() && bytes[i] == 0xff) {
        const int marker = bytes[i + 1];
        if (marker == 0xda || marker == 0xd9) break;  // image data or end
        // The big-endian length counts its own two bytes but not the marker's two: with i = 2 and
        // length 16 the segment ends at 18, where the next marker is expected.
        const std::size_t length = static_cast<std::size_t>(bytes[i + 2]) << 8 | bytes[i + 3];
        if (length < 2 || i + 2 + length > bytes.size()) break;
        const std::size_t start = i + 4;
        const std::size_t end = i + 2 + length;
        // 14 bytes are the 6 of the "Exif" signature plus the 8-byte TIFF header, so the header
        // reads below stay inside the segment.
        if (marker == 0xe1 && end - start >= 14 && std::memcmp(&bytes[start], "Exif\0\0", 6) == 0) {
            const std::size_t tiff = start + 6;
            const bool little = bytes[tiff] == 'I';
            auto read16 = [&](std::size_t at) -> unsigned {
                // Reads past the segment give 0, so a directory offset pointing outside it yields
                // no entries.
                if (at + 2 > end) return 0;
                return little ? bytes[at] | bytes[at + 1] << 8 : bytes[at] << 8 | bytes[at + 1];
            };
            auto read32 = [&](std::size_t at) -> std::size_t {
                if (at + 4 > end) return 0;
                return little ? read16(at) | static_cast<std::size_t>(read16(at + 2)) << 16
                              : static_cast<std::size_t>(read16(at)) << 16 | read16(at + 2);
            };
            // The offset stored in the header counts from the start of the TIFF data, not of the
            // file.
            const std::size_t ifd = tiff + read32(tiff + 4);
            const unsigned entries = read16(ifd);
            for (unsigned e = 0; e < entries; ++e) {
                // Entries of 12 bytes follow a two-byte count, with the value 8 bytes into each:
                // for ifd = 20, entry 1 starts at 34 and its value at 42.
                const std::size_t entry = ifd + 2 + e * 12;
                if (entry + 12 > end) break;
                if (read16(entry) == 0x0112) {
                    const unsigned value = read16(entry + 8);
                    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
                }
            }
        }
        // An Exif segment without the tag does not end the search; the walk goes on with the next
        // segment.
        i = end;
    }
    return 1;
}

// Value 1, which exifOrientation also returns when it finds no usable tag, falls to the default.
Image::Orientation fromExif(int exif) {
    switch (exif) {
        case 2: return Image::Orientation::UpMirrored;
        case 3: return Image::Orientation::Down;
        case 4: return Image::Orientation::DownMirrored;
        case 5: return Image::Orientation::LeftMirrored;
        case 6: return Image::Orientation::Right;
        case 7: return Image::Orientation::RightMirrored;
        case 8: return Image::Orientation::Left;
        default: return Image::Orientation::Up;
    }
}

// Decodes into `pixels`; false on any error. Kept free of objects with destructors between
// setjmp and the jumps, as longjmp requires.
bool decodeInto(ByteSpan bytes, std::vector<std::uint32_t>& pixels, int& width, int& height) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = silence;
    errors.base.output_message = silenceOutput;
    // Volatile because it changes after setjmp: otherwise its value would be indeterminate after
    // the jump. Starting at null makes the free harmless when an error comes before the
    // allocation.
    std::uint8_t* volatile row = nullptr;
    if (setjmp(errors.jump)) {
        std::free(row);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = stopAfterTooManyScans;
    // Set after jpeg_create_decompress, which clears the struct and would wipe the pointer.
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // libjpeg does not convert CMYK or YCCK to RGB, so those come out as CMYK and are converted
    // below. Either output has four bytes per pixel, which the row buffer's size relies on.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // Checked before starting, which allocates buffers after the declared size.
    if (static_cast<std::size_t>(info.image_width) * info.image_height > kMaxPicturePixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (count == 0 || count > kMaxPicturePixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    pixels.resize(count);
    row = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(width) * 4));
    if (!row) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // Read before jpeg_read_scanlines, which advances output_scanline.
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + x * 4;
            std::uint32_t value;
            if (cmyk) {
                // Adobe writes CMYK inverted: each byte is already 255 - ink.
                auto channel = [&](int c) { return static_cast<std::uint8_t>(p[c] * p[3] / 255); };
                // A stored colour byte of 200 with a stored black byte of 128 gives 200 * 128 /
                // 255 = 100.
                value = premultiply(channel(0), channel(1), channel(2), 255);
            } else {
                value = premultiply(p[0], p[1], p[2], 255);
            }
            pixels[y * width + x] = value;
        }
    }
    // May still jump to the error branch, which frees `row`; freeing it before this call could
    // free it twice.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(row);
    return true;
}

// The caller owns `*out` and releases it with free(), whatever this returns.
bool encodeInto(const std::vector<std::uint8_t>& rgb, int width, int height, int quality, unsigned char** out,
                unsigned long* outSize) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = silence;
    errors.base.output_message = silenceOutput;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and must precede jpeg_set_quality because it resets the
    // quantization tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {const_cast<std::uint8_t*>(&rgb[static_cast<std::size_t>(info.next_scanline) * width * 3])};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

Image decodeJpeg(ByteSpan bytes) {
    if (bytes.size() < 4) return {};
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (!decodeInto(bytes, pixels, width, height)) return {};
    return Image::fromPixels(width, height, std::move(pixels)).withOrientation(fromExif(exifOrientation(bytes)));
}

Bytes encodeJpeg(const Image& upright, int quality) {
    if (upright.isNull()) return {};
    const auto pixels = upright.pixels();
    std::vector<std::uint8_t> rgb(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Flatten onto white: premultiplied colour plus (1 - alpha) of white.
        const std::uint32_t p = pixels[i];
        const std::uint32_t rest = 255 - (p >> 24);
        // For the premultiplied pixel 0x80400000, rest is 255 - 128 = 127, so red becomes 64 + 127
        // = 191 and green and blue 127. The cap matters only when a colour byte exceeds its alpha.
        auto flat = [rest](std::uint32_t c) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c & 0xff) + rest)); };
        rgb[i * 3] = flat(p >> 16);
        rgb[i * 3 + 1] = flat(p >> 8);
        rgb[i * 3 + 2] = flat(p);
    }
    // Starting from null and 0 makes jpeg_mem_dest allocate the output buffer itself.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool ok = encodeInto(rgb, upright.pixelWidth(), upright.pixelHeight(), quality, &out, &size);
    Bytes result;
    if (ok && out) result.assign(out, out + size);
    std::free(out);
    return result;
}

}  // namespace gfx::codec
