#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace gfx {

using Bytes = std::vector<std::uint8_t>;

// An immutable picture shared by value: copies share one pixel buffer.
//
// Pixels are 32-bit premultiplied ARGB in native byte order (alpha in the top byte), rows
// packed without padding (stride = pixel width), the layout Cairo draws from. The size in
// points is the pixel size divided by the scale (1, 2 or 3), with width and height swapped
// for the four orientations that turn the picture a quarter.
//
// A default-constructed Image is null (no pixels); every operation on a null image gives a
// null image or an empty result. Undecodable bytes give a null image, never a crash.
class Image {
public:
    // The platform's eight orientations, in its numbering.
    enum class Orientation {
        Up = 0,
        Down = 1,           // turned 180°
        Left = 2,           // turned 90° counter-clockwise
        Right = 3,          // turned 90° clockwise
        UpMirrored = 4,
        DownMirrored = 5,
        LeftMirrored = 6,
        RightMirrored = 7,
    };
    enum class RenderingMode { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };
    enum class ResizingMode { Tile = 0, Stretch = 1 };
    enum class Format { Unknown, Png, Jpeg, Gif, Webp };

    Image() = default;

    // Pixels given as premultiplied ARGB (size must be width * height, else a null image).
    static Image fromPixels(int pixelWidth, int pixelHeight, std::vector<std::uint32_t> premultipliedARGB,
                            double scale = 1);
    // A picture of one colour of `size` points.
    static Image filled(Color color, Size size, double scale = 1);
    // An animated picture: the frames (same size) shown one after another over `duration`
    // seconds. The first frame supplies the picture's own pixels. No frames -> null.
    static Image animated(std::vector<Image> frames, double duration);
    // The same with each frame's own delay in seconds (the duration is their sum). The two
    // lists must have the same length, else a null image.
    static Image animated(std::vector<Image> frames, std::vector<double> delays);

    // Decoding (PNG, JPEG, GIF, WebP; GIF and WebP with all their frames). `scale` is the
    // picture's scale factor.
    static Format sniffFormat(std::span<const std::uint8_t> bytes);
    static Format sniffFormat(std::string_view bytes);
    static Image decode(std::span<const std::uint8_t> bytes, double scale = 1);
    static Image decode(std::string_view bytes, double scale = 1);
    // Reads and decodes a file, uncached. The scale comes from an "@2x"/"@3x" suffix of the
    // file's stem when `scale` is 0.
    static Image fromFile(const std::filesystem::path& path, double scale = 0);

    bool isNull() const { return !pixels_; }
    explicit operator bool() const { return !isNull(); }

    int pixelWidth() const;
    int pixelHeight() const;
    // Size in points: pixels / scale, turned by the orientation.
    Size size() const;
    double scale() const { return scale_; }
    Orientation orientation() const { return orientation_; }
    RenderingMode renderingMode() const { return renderingMode_; }
    EdgeInsets capInsets() const { return capInsets_; }
    ResizingMode resizingMode() const { return resizingMode_; }
    bool isResizable() const { return capInsets_ != EdgeInsets{}; }

    // Animation: the frames (empty for a still picture), the total duration and each
    // frame's delay in seconds.
    bool isAnimated() const;
    const std::vector<Image>& frames() const;
    double duration() const;
    std::vector<double> frameDelays() const;

    // The pixels as stored (orientation not applied).
    std::span<const std::uint32_t> pixels() const;
    // One stored pixel, 0 outside the picture.
    std::uint32_t pixelAt(int x, int y) const;
    // The colour of one stored pixel, unpremultiplied.
    Color colorAt(int x, int y) const;
    // True when two pictures share the same pixel buffer (cheap identity test).
    bool sharesPixelsWith(const Image& other) const { return pixels_ && pixels_ == other.pixels_; }

    // Variants sharing the pixels.
    Image withScale(double scale) const;
    Image withOrientation(Orientation orientation) const;
    Image withRenderingMode(RenderingMode mode) const;
    // Cap insets in points; drawing stretches (or tiles) the middle and keeps the caps.
    Image resizable(const EdgeInsets& capInsets, ResizingMode mode = ResizingMode::Tile) const;
    // The platform's older stretchable form: left cap width and top cap height; the right and
    // bottom caps are the rest minus one pixel.
    Image stretchable(double leftCapWidth, double topCapHeight) const;

    // New pictures.
    // Pixels turned upright (orientation Up), same scale.
    Image normalized() const;
    // Redrawn to `size` points at this picture's scale (smooth filtering).
    Image scaledTo(Size size) const;
    // Redrawn to `size` points at another scale.
    Image scaledTo(Size size, double scale) const;
    // A part of the stored pixels, in pixels (like cropping the underlying bitmap); the rect is
    // clipped to the picture; empty -> null.
    Image croppedToPixels(const Rect& pixelRect) const;
    // The same in points (multiplied by the scale).
    Image croppedTo(const Rect& pointRect) const;

    // Encoding; empty bytes for a null picture. Orientation is applied first.
    Bytes pngData() const;
    // quality 0..1 (clamped). Alpha is flattened onto white.
    Bytes jpegData(double quality) const;
    bool writePng(const std::filesystem::path& path) const;

private:
    struct Animation;
    std::shared_ptr<const std::vector<std::uint32_t>> pixels_;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    Orientation orientation_ = Orientation::Up;
    RenderingMode renderingMode_ = RenderingMode::Automatic;
    EdgeInsets capInsets_;
    ResizingMode resizingMode_ = ResizingMode::Tile;
    std::shared_ptr<const Animation> animation_;

    friend class ImageAccess;
};

}  // namespace gfx
