#include "platform/graphics/internal/ImageCodecs.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace gfx::codec {

namespace {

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

// The rows of an interlaced frame come in four passes; this gives the stored order.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) order.push_back(y);
        return order;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
    }
    return order;
}

// Decodes a GIF one record at a time onto a canvas the size of its logical screen, so that
// memory never depends on what a frame declares: a frame larger than the screen is refused.
class GifDecoder {
public:
    explicit GifDecoder(GifFileType* gif)
        : gif_(gif), width_(gif->SWidth), height_(gif->SHeight), area_(static_cast<std::size_t>(width_) * height_) {}

    // False when the bytes are damaged or a frame does not fit the screen.
    bool run() {
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif_, &type) != GIF_OK) return false;
            if (type == TERMINATE_RECORD_TYPE) return true;
            if (type == EXTENSION_RECORD_TYPE) {
                if (!readExtension()) return false;
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                if (!hasRoomForFrame()) return true;
                if (!readFrame()) return false;
            } else {
                return false;
            }
        }
    }

    Image picture() {
        if (frames_.empty()) return {};
        if (frames_.size() == 1) return frames_.front();
        return Image::animated(std::move(frames_), std::move(delays_));
    }

private:
    bool hasRoomForFrame() const {
        return frames_.size() < kMaxPictureFrames && (frames_.size() + 1) * area_ <= kMaxPicturePixels;
    }

    bool readExtension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_, &code, &block) != GIF_OK) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
            DGifExtensionToGCB(block[0], block + 1, &control_);
        }
        while (block) {
            if (DGifGetExtensionNext(gif_, &block) != GIF_OK) return false;
        }
        return true;
    }

    bool readFrame() {
        if (DGifGetImageDesc(gif_) != GIF_OK) return false;
        const GifImageDesc& desc = gif_->Image;
        if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > width_ || desc.Height > height_) return false;
        // Made at the first frame: a file that declares a screen and holds no frame costs nothing.
        if (canvas_.empty()) canvas_.assign(area_, 0);
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
        const std::vector<std::uint32_t> before =
            control_.DisposalMode == DISPOSE_PREVIOUS ? canvas_ : std::vector<std::uint32_t>{};
        std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
        for (const int y : rowOrder(desc.Height, desc.Interlace)) {
            if (DGifGetLine(gif_, line.data(), desc.Width) != GIF_OK) return false;
            paintRow(desc, y, line, map);
        }
        frames_.push_back(Image::fromPixels(width_, height_, canvas_));
        const double delay = control_.DelayTime / 100.0;
        delays_.push_back(delay < kShortestDelay ? kGifDefaultDelay : delay);
        if (control_.DisposalMode == DISPOSE_BACKGROUND) clearRect(desc);
        if (control_.DisposalMode == DISPOSE_PREVIOUS) canvas_ = before;
        control_ = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        return true;
    }

    // Paints one row of a frame over the canvas, clipped to the screen.
    void paintRow(const GifImageDesc& desc, int row, const std::vector<GifPixelType>& line, const ColorMapObject* map) {
        const int cy = desc.Top + row;
        if (!map || cy < 0 || cy >= height_) return;
        for (int x = 0; x < desc.Width; ++x) {
            const int cx = desc.Left + x;
            if (cx < 0 || cx >= width_) continue;
            const int index = line[static_cast<std::size_t>(x)];
            if (index == control_.TransparentColor || index >= map->ColorCount) continue;
            const GifColorType c = map->Colors[index];
            canvas_[static_cast<std::size_t>(cy) * width_ + cx] = premultiply(c.Red, c.Green, c.Blue, 255);
        }
    }

    void clearRect(const GifImageDesc& desc) {
        const int x0 = std::max(0, desc.Left), y0 = std::max(0, desc.Top);
        const int x1 = std::min(width_, desc.Left + desc.Width), y1 = std::min(height_, desc.Top + desc.Height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) canvas_[static_cast<std::size_t>(y) * width_ + x] = 0;
        }
    }

    GifFileType* gif_;
    const int width_;
    const int height_;
    const std::size_t area_;
    std::vector<std::uint32_t> canvas_;
    GraphicsControlBlock control_{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    std::vector<Image> frames_;
    std::vector<double> delays_;
};

}  // namespace

Image decodeGif(ByteSpan bytes) {
    Reader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif) return {};
    const std::size_t area = static_cast<std::size_t>(std::max(gif->SWidth, 0)) * std::max(gif->SHeight, 0);
    if (area == 0 || area > kMaxPicturePixels) return {};
    GifDecoder decoder(gif.get());
    if (!decoder.run()) return {};
    return decoder.picture();
}

}  // namespace gfx::codec
