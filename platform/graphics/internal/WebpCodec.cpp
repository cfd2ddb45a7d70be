#include "platform/graphics/internal/ImageCodecs.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

namespace gfx::codec {

namespace {

constexpr double kWebpDefaultDelay = 0.1;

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

}  // namespace

// Still and animated WebP through the animation decoder, which also composites the frames.
Image decodeWebp(ByteSpan bytes) {
    // Refuse huge canvases before the decoder allocates them.
    int declaredWidth = 0, declaredHeight = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &declaredWidth, &declaredHeight)) return {};
    if (static_cast<std::size_t>(declaredWidth) * static_cast<std::size_t>(declaredHeight) > kMaxPicturePixels) return {};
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
    const std::size_t area = static_cast<std::size_t>(width) * height;
    if (area == 0 || area > kMaxPicturePixels) return {};

    std::vector<Image> frames;
    std::vector<double> delays;
    int previous = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get()) && frames.size() < kMaxPictureFrames &&
           (frames.size() + 1) * area <= kMaxPicturePixels) {
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &rgba, &timestamp)) break;
        frames.push_back(frameFrom(rgba, width, height));
        const double delay = (timestamp - previous) / 1000.0;
        delays.push_back(delay > 0 ? delay : kWebpDefaultDelay);
        previous = timestamp;
    }
    if (frames.empty()) return {};
    if (frames.size() == 1) return frames.front();
    return Image::animated(std::move(frames), std::move(delays));
}

}  // namespace gfx::codec
