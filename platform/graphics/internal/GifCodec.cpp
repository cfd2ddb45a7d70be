#include "platform/graphics/internal/ImageCodecs.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace gfx::codec {

namespace {

constexpr std::size_t kGifMaxPixels = 1u << 26;
// Frames stop being decoded once all of them together hold this many pixels.
constexpr std::size_t kGifMaxTotalPixels = 1u << 27;
// Frames that ask for (almost) no delay are shown for a tenth of a second, as browsers do.
constexpr double kShortestDelay = 0.02;
constexpr double kGifDefaultDelay = 0.1;

struct Reader {
    ByteSpan bytes;
    std::size_t offset = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)),
                                                reader->bytes.size() - reader->offset);
    std::memcpy(buffer, reader->bytes.data() + reader->offset, n);
    reader->offset += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Paints one frame's pixels over the canvas.
void paintFrame(const GifFileType* gif, const SavedImage& frame, int transparent, std::vector<std::uint32_t>& canvas) {
    const GifImageDesc& desc = frame.ImageDesc;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || !frame.RasterBits) return;
    const int width = gif->SWidth, height = gif->SHeight;
    for (int y = 0; y < desc.Height; ++y) {
        const int cy = desc.Top + y;
        if (cy < 0 || cy >= height) continue;
        for (int x = 0; x < desc.Width; ++x) {
            const int cx = desc.Left + x;
            if (cx < 0 || cx >= width) continue;
            const int index = frame.RasterBits[static_cast<std::size_t>(y) * desc.Width + x];
            if (index == transparent || index >= map->ColorCount) continue;
            const GifColorType c = map->Colors[index];
            canvas[static_cast<std::size_t>(cy) * width + cx] = premultiply(c.Red, c.Green, c.Blue, 255);
        }
    }
}

void clearRect(const GifFileType* gif, const GifImageDesc& desc, std::vector<std::uint32_t>& canvas) {
    const int x0 = std::max(0, desc.Left), y0 = std::max(0, desc.Top);
    const int x1 = std::min(gif->SWidth, desc.Left + desc.Width), y1 = std::min(gif->SHeight, desc.Top + desc.Height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) canvas[static_cast<std::size_t>(y) * gif->SWidth + x] = 0;
    }
}

}  // namespace

Image decodeGif(ByteSpan bytes) {
    Reader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif) return {};
    const std::size_t area = static_cast<std::size_t>(std::max(gif->SWidth, 0)) * std::max(gif->SHeight, 0);
    if (area == 0 || area > kGifMaxPixels) return {};
    if (DGifSlurp(gif.get()) != GIF_OK || gif->ImageCount < 1) return {};

    std::vector<std::uint32_t> canvas(area, 0);
    std::vector<Image> frames;
    std::vector<double> delays;
    for (int i = 0; i < gif->ImageCount && (frames.size() + 1) * area <= kGifMaxTotalPixels; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif.get(), i, &control);
        const std::vector<std::uint32_t> before = control.DisposalMode == DISPOSE_PREVIOUS ? canvas
                                                                                         : std::vector<std::uint32_t>{};
        paintFrame(gif.get(), frame, control.TransparentColor, canvas);
        frames.push_back(Image::fromPixels(gif->SWidth, gif->SHeight, canvas));
        const double delay = control.DelayTime / 100.0;
        delays.push_back(delay < kShortestDelay ? kGifDefaultDelay : delay);
        if (control.DisposalMode == DISPOSE_BACKGROUND) clearRect(gif.get(), frame.ImageDesc, canvas);
        if (control.DisposalMode == DISPOSE_PREVIOUS) canvas = before;
    }
    if (frames.size() == 1) return frames.front();
    return Image::animated(std::move(frames), std::move(delays));
}

}  // namespace gfx::codec
