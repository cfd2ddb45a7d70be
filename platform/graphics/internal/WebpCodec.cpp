#include "platform/graphics/internal/ImageCodecs.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace gfx::codec {

namespace {

constexpr double kWebpDefaultDelay = 0.1;

// What the animation decoder holds beside the frames kept, counted in canvases: the canvas it
// composites on, the canvas it keeps for the next frame's disposal, and what decoding one frame
// takes (a lossless frame is decoded whole before it is written out).
constexpr std::size_t kAnimationDecoderCanvases = 3;

// Premultiplied ARGB words in native byte order, as libwebp names their bytes in memory.
constexpr WEBP_CSP_MODE kNativeWordMode = std::endian::native == std::endian::little ? MODE_bgrA : MODE_Argb;

struct DecoderCloser {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

Image frameFrom(const std::uint8_t* rgba, int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t* p = rgba + i * 4;
        // Already premultiplied (MODE_rgbA): pack as they are.
        pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                    static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    return Image::fromPixels(width, height, std::move(pixels));
}

// A still picture, decoded straight into the picture's own pixels.
Image decodeStill(ByteSpan bytes, int width, int height) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    config.options.use_threads = 0;
    config.output.colorspace = kNativeWordMode;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(pixels.data());
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = pixels.size() * 4;
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return {};
    return Image::fromPixels(width, height, std::move(pixels));
}

// A frame's delay in seconds from the decoder's running end times in milliseconds. The decoder
// sums the frames' durations in an int, which long frames carry past its range: the difference is
// taken in 64 bits, and a wrapped (negative) or zero one takes the default.
double frameDelay(int previousEndMs, int endMs) {
    const std::int64_t delayMs = std::int64_t{endMs} - std::int64_t{previousEndMs};
    return delayMs > 0 ? static_cast<double>(delayMs) / 1000.0 : kWebpDefaultDelay;
}

// An animation through the animation decoder, which composites the frames. Its frames and what
// the decoder holds beside them stay within one picture's pixels: it is refused when not even
// its first frame fits, and stops at the frame that would pass the limit.
Image decodeAnimation(ByteSpan bytes, std::size_t area) {
    if (kAnimationDecoderCanvases * area > kMaxPicturePixels) return {};
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return {};
    options.color_mode = MODE_rgbA;
    options.use_threads = 0;
    std::unique_ptr<WebPAnimDecoder, DecoderCloser> decoder(WebPAnimDecoderNew(&data, &options));
    if (!decoder) return {};
    WebPAnimInfo info;
    if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) return {};
    const int width = static_cast<int>(info.canvas_width), height = static_cast<int>(info.canvas_height);
    if (static_cast<std::size_t>(width) * height != area) return {};

    std::vector<Image> frames;
    std::vector<double> delays;
    int previous = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get()) && frames.size() < kMaxPictureFrames &&
           (frames.size() + kAnimationDecoderCanvases) * area <= kMaxPicturePixels) {
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &rgba, &timestamp)) break;
        frames.push_back(frameFrom(rgba, width, height));
        delays.push_back(frameDelay(previous, timestamp));
        previous = timestamp;
    }
    if (frames.empty()) return {};
    if (frames.size() == 1) return frames.front();
    return Image::animated(std::move(frames), std::move(delays));
}

}  // namespace

Image decodeWebp(ByteSpan bytes) {
    // Refuse huge canvases before anything is allocated for them.
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return {};
    const std::size_t area = static_cast<std::size_t>(features.width) * static_cast<std::size_t>(features.height);
    if (features.width <= 0 || features.height <= 0 || area > kMaxPicturePixels) return {};
    if (features.has_animation) return decodeAnimation(bytes, area);
    return decodeStill(bytes, features.width, features.height);
}

}  // namespace gfx::codec
