#include "platform/graphics/internal/ImageCodecs.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <optional>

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

// The part of the screen a frame covers.
struct Patch {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::size_t area() const { return static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0); }
};

// Decodes a GIF one record at a time onto a canvas the size of its logical screen, so that
// memory never depends on what a frame declares: a frame larger than the screen is refused.
//
// Everything the decoder holds at once counts against the pixel limit of one picture: the frames
// kept, the canvas (which becomes the last frame itself rather than a copy of it) and the pixels
// saved under a frame that restores what it covered. A frame is kept while all of that fits.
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
                if (DGifGetImageDesc(gif_) != GIF_OK) return false;
                if (!hasRoomFor(patchOf(gif_->Image))) return true;
                if (!readFrame()) return false;
            } else {
                return false;
            }
        }
    }

    Image picture() {
        if (shown_) {
            keepShownFrame(std::move(canvas_));
            shown_.reset();
        }
        if (frames_.empty()) return {};
        if (frames_.size() == 1) return frames_.front();
        return Image::animated(std::move(frames_), std::move(delays_));
    }

private:
    // The frame on the canvas is kept (a copy) when the next one comes, and the canvas itself
    // becomes the last frame; a frame that restores what it covered first saves those pixels.
    bool hasRoomFor(const Patch& next) const {
        const std::size_t kept = frames_.size() + (shown_ ? 1 : 0);
        if (kept >= kMaxPictureFrames) return false;
        const std::size_t nextSaved = restoresWhatItCovers() ? next.area() : 0;
        return (kept + 1) * area_ + std::max(saved_.size(), nextSaved) <= kMaxPicturePixels;
    }

    // Before anything is painted the canvas is clear: restoring it is clearing the patch.
    bool restoresWhatItCovers() const { return control_.DisposalMode == DISPOSE_PREVIOUS && (shown_ || !frames_.empty()); }

    // A frame that restores the clear canvas below it is cleared instead.
    int disposalAfter(bool saves) const {
        if (control_.DisposalMode == DISPOSE_PREVIOUS) return saves ? DISPOSE_PREVIOUS : DISPOSE_BACKGROUND;
        return control_.DisposalMode;
    }

    Patch patchOf(const GifImageDesc& desc) const {
        return {std::clamp(desc.Left, 0, width_), std::clamp(desc.Top, 0, height_),
                std::clamp(desc.Left + desc.Width, 0, width_), std::clamp(desc.Top + desc.Height, 0, height_)};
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
        const GifImageDesc& desc = gif_->Image;
        if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > width_ || desc.Height > height_) return false;
        const bool saves = restoresWhatItCovers();
        if (shown_) {
            keepShownFrame(canvas_);
            disposeShownFrame();
        }
        // Made at the first frame: a file that declares a screen and holds no frame costs nothing.
        if (canvas_.empty()) canvas_.assign(area_, 0);
        const Patch patch = patchOf(desc);
        if (saves) saved_ = copyOf(patch);
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
        std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
        for (const int y : rowOrder(desc.Height, desc.Interlace)) {
            if (DGifGetLine(gif_, line.data(), desc.Width) != GIF_OK) return false;
            paintRow(desc, y, line, map);
        }
        const double delay = control_.DelayTime / 100.0;
        shown_ = Shown{patch, delay < kShortestDelay ? kGifDefaultDelay : delay, disposalAfter(saves)};
        control_ = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        return true;
    }

    void keepShownFrame(std::vector<std::uint32_t> pixels) {
        frames_.push_back(Image::fromPixels(width_, height_, std::move(pixels)));
        delays_.push_back(shown_->delay);
    }

    // Clears or restores what the shown frame covered, as it asked.
    void disposeShownFrame() {
        if (shown_->disposal == DISPOSE_BACKGROUND) fill(shown_->patch, {});
        if (shown_->disposal == DISPOSE_PREVIOUS) fill(shown_->patch, saved_);
        std::vector<std::uint32_t>().swap(saved_);
        shown_.reset();
    }

    std::vector<std::uint32_t> copyOf(const Patch& patch) const {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(patch.area());
        for (int y = patch.y0; y < patch.y1; ++y) {
            const auto row = canvas_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
            pixels.insert(pixels.end(), row + patch.x0, row + patch.x1);
        }
        return pixels;
    }

    // Writes `pixels` (the patch's rows, packed) over the patch, or clears it when there are none.
    void fill(const Patch& patch, const std::vector<std::uint32_t>& pixels) {
        const auto width = static_cast<std::size_t>(patch.x1 - patch.x0);
        for (int y = patch.y0; y < patch.y1; ++y) {
            const auto row = canvas_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + patch.x0;
            if (pixels.empty()) {
                std::fill_n(row, width, 0u);
            } else {
                std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((y - patch.y0) * width), width, row);
            }
        }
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

    // The frame painted on the canvas and not yet kept.
    struct Shown {
        Patch patch;
        double delay = 0;
        int disposal = DISPOSAL_UNSPECIFIED;
    };

    GifFileType* gif_;
    const int width_;
    const int height_;
    const std::size_t area_;
    std::vector<std::uint32_t> canvas_;
    std::optional<Shown> shown_;
    std::vector<std::uint32_t> saved_;  // what the shown frame covered, when it restores that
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
