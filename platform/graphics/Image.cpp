/*
 * Makes, reads, transforms and writes pictures held as premultiplied ARGB pixels with a scale, an
 * orientation and drawing settings. Encoded bytes are recognised by their signature, handed to the
 * matching codec and then given their scale. The with... methods and resizable() return a copy
 * with changed settings that shares the same constant pixels, while operations that compute new
 * pixels build a new image. Orientation is a setting until normalized() applies it to the pixels,
 * which scaling, cropping in points and encoding do first. Unusable input gives a null image, and
 * the transformations pass a null image on.
 */
#include "platform/graphics/Image.h"

#include "platform/foundation/files/FileDescriptor.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/graphics/internal/CairoSupport.h"
#include "platform/graphics/internal/ImageCodecs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <numeric>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gfx {

// The two vectors run in parallel: delays[i] belongs to frames[i]. Copies of an image share one
// constant Animation, so a change needs a new one, as in withScale().
struct Image::Animation {
    std::vector<Image> frames;
    std::vector<double> delays;
};

namespace {

// 268,435,456 pixels, which is 1 GiB at four bytes each.
constexpr std::size_t kMaxPixels = 1u << 28;

// A scale must be finite and positive because size() divides by it; other values become 1.
double validScale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1; }

// These four orientations swap the displayed width and height.
bool turnsQuarter(Image::Orientation o) {
    using O = Image::Orientation;
    return o == O::Left || o == O::Right || o == O::LeftMirrored || o == O::RightMirrored;
}

// The "@2x"/"@3x" scale of a file stem, 1 without one.
double scaleOfStem(const std::string& stem) {
    const auto at = stem.rfind('@');
    // Just one digit is understood, and only at the very end: "icon@2x" has its '@' at 4 and a
    // size of 7, giving 2, while "icon@10x" and "icon@0x" give 1. The npos test has to come first.
    if (at == std::string::npos || at + 3 != stem.size() || stem[at + 2] != 'x') return 1;
    const char digit = stem[at + 1];
    return digit >= '1' && digit <= '9' ? digit - '0' : 1;
}

// The bytes of a regular file of at most kMostPictureFileBytes. The file is opened without
// blocking (a FIFO's open would wait for a writer) and checked on the open descriptor, so a
// device, a FIFO or a folder put in the file's place is refused too.
std::optional<Bytes> readPictureFile(const std::filesystem::path& path) {
    const fnd::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid()) return std::nullopt;
    struct stat status {};
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uintmax_t>(status.st_size) > kMostPictureFileBytes) {
        return std::nullopt;
    }
    Bytes bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t read = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        // A signal interrupted the read before it delivered data; the same part is requested
        // again.
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;  // the file shrank while being read: what was read is decoded
        done += static_cast<std::size_t>(read);
    }
    // Drops the unread, zero-filled end of the buffer so that the decoder sees just the bytes that
    // were read.
    bytes.resize(done);
    return bytes;
}

}  // namespace

Image Image::fromPixels(int pixelWidth, int pixelHeight, std::vector<std::uint32_t> premultipliedARGB, double scale) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return {};
    // The factors are widened before multiplying: 65536 by 65536 would overflow an int. The pixel
    // count must match exactly, since later code indexes by y * width + x without checking the
    // vector.
    const std::size_t count = static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight);
    if (count > kMaxPixels || premultipliedARGB.size() != count) return {};
    Image image;
    // Constant and shared, so copying an Image copies a pointer rather than the pixels.
    image.pixels_ = std::make_shared<const std::vector<std::uint32_t>>(std::move(premultipliedARGB));
    image.width_ = pixelWidth;
    image.height_ = pixelHeight;
    image.scale_ = validScale(scale);
    return image;
}

Image Image::filled(Color color, Size size, double scale) {
    scale = validScale(scale);
    // Sizes are rounded to whole pixels, so size() may differ a little from the request: 10.4
    // points at scale 2 is 20.8, stored as 21 pixels and reported as 10.5 points.
    const double w = std::round(size.width * scale), h = std::round(size.height * scale);
    // Written as a negation so that NaN is refused too. With both sides at least 1, the limit on
    // the product also bounds each side, which makes the conversions to int below valid.
    if (!(w >= 1 && h >= 1) || w * h > static_cast<double>(kMaxPixels)) return {};
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    return fromPixels(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height,
                                                                color.premultipliedARGB()),
                      scale);
}

Image Image::animated(std::vector<Image> frames, double duration) {
    if (frames.empty()) return {};
    // The duration is divided evenly: 1.2 over four frames gives each a delay of 0.3. An unusable
    // duration gives delays of 0.
    const double each = std::isfinite(duration) && duration > 0 ? duration / static_cast<double>(frames.size()) : 0;
    std::vector<double> delays(frames.size(), each);
    return animated(std::move(frames), std::move(delays));
}

Image Image::animated(std::vector<Image> frames, std::vector<double> delays) {
    if (frames.empty() || frames.size() != delays.size()) return {};
    // One null frame rejects the whole animation, so code that walks the frames can rely on each
    // having pixels.
    if (std::any_of(frames.begin(), frames.end(), [](const Image& f) { return f.isNull(); })) return {};
    for (auto& d : delays) d = std::isfinite(d) && d > 0 ? d : 0;
    // The first frame supplies the pixels, scale and other settings that the animated image shows
    // as a still.
    Image image = frames.front();
    image.animation_.reset();
    // Frames are stills: they never carry animations of their own.
    for (auto& f : frames) f.animation_.reset();
    image.animation_ = std::make_shared<const Animation>(Animation{std::move(frames), std::move(delays)});
    return image;
}

// Looks at the leading bytes, not at a file name, and checks the length before comparing, so short
// or empty input is Unknown.
Image::Format Image::sniffFormat(std::span<const std::uint8_t> b) {
    auto starts = [&](std::initializer_list<int> sig, std::size_t at = 0) {
        if (b.size() < at + sig.size()) return false;
        std::size_t i = at;
        for (int v : sig) {
            if (b[i++] != v) return false;
        }
        return true;
    };
    if (starts({0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a})) return Format::Png;
    if (starts({0xff, 0xd8, 0xff})) return Format::Jpeg;
    if (starts({'G', 'I', 'F', '8'})) return Format::Gif;
    // RIFF is a general container: four size bytes follow the tag, and the content type stands at
    // offset 8. Both parts must match, as other RIFF files start the same way.
    if (starts({'R', 'I', 'F', 'F'}) && starts({'W', 'E', 'B', 'P'}, 8)) return Format::Webp;
    return Format::Unknown;
}

Image::Format Image::sniffFormat(std::string_view bytes) {
    return sniffFormat(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Image Image::decode(std::span<const std::uint8_t> bytes, double scale) {
    Image image;
    switch (sniffFormat(bytes)) {
        case Format::Png: image = codec::decodePng(bytes); break;
        case Format::Jpeg: image = codec::decodeJpeg(bytes); break;
        case Format::Gif: image = codec::decodeGif(bytes); break;
        case Format::Webp: image = codec::decodeWebp(bytes); break;
        case Format::Unknown: break;
    }
    // withScale() also sets the scale of each animation frame, and returns a null image for
    // unknown or undecodable data.
    return image.withScale(scale);
}

Image Image::decode(std::string_view bytes, double scale) {
    return decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), scale);
}

// Only a regular file of at most kMostPictureFileBytes is read: anything else (a device, a FIFO,
// a folder, a larger file) gives a null image.
Image Image::fromFile(const std::filesystem::path& path, double scale) {
    const auto bytes = readPictureFile(path);
    if (!bytes) return {};
    return decode(*bytes, scale > 0 ? scale : scaleOfStem(path.stem().string()));
}

int Image::pixelWidth() const { return isNull() ? 0 : width_; }
int Image::pixelHeight() const { return isNull() ? 0 : height_; }

Size Image::size() const {
    if (isNull()) return {};
    const Size s{width_ / scale_, height_ / scale_};
    // 300 by 200 pixels at scale 2 is 150 by 100 points, reported as 100 by 150 for a quarter
    // turn.
    return turnsQuarter(orientation_) ? Size{s.height, s.width} : s;
}

// A single frame does not count as animated, although frames() still returns it.
bool Image::isAnimated() const { return animation_ && animation_->frames.size() > 1; }

// The reference points into the shared animation and stays valid while an image holding that
// animation exists.
const std::vector<Image>& Image::frames() const {
    static const std::vector<Image> none;
    return animation_ ? animation_->frames : none;
}

double Image::duration() const {
    return animation_ ? std::accumulate(animation_->delays.begin(), animation_->delays.end(), 0.0) : 0;
}

std::vector<double> Image::frameDelays() const { return animation_ ? animation_->delays : std::vector<double>{}; }

// The span is a view without ownership: keep this image or a copy of it alive while using it.
std::span<const std::uint32_t> Image::pixels() const {
    return isNull() ? std::span<const std::uint32_t>{} : std::span<const std::uint32_t>(*pixels_);
}

// Coordinates refer to the stored pixels, before orientation is applied. Positions outside give 0,
// which is fully transparent.
std::uint32_t Image::pixelAt(int x, int y) const {
    if (isNull() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return (*pixels_)[static_cast<std::size_t>(y) * width_ + x];
}

Color Image::colorAt(int x, int y) const { return Color::fromPremultipliedARGB(pixelAt(x, y)); }

Image Image::withScale(double scale) const {
    if (isNull()) return {};
    Image copy = *this;
    copy.scale_ = validScale(scale);
    if (animation_) {
        // The animation is shared and constant, so it is cloned before the frames' scales change.
        // The frames' pixels are still shared, which keeps the clone cheap.
        Animation animation = *animation_;
        for (auto& f : animation.frames) f.scale_ = copy.scale_;
        copy.animation_ = std::make_shared<const Animation>(std::move(animation));
    }
    return copy;
}

Image Image::withOrientation(Orientation orientation) const {
    if (isNull()) return {};
    Image copy = *this;
    // Replaces the orientation rather than adding to it, and moves no pixels.
    copy.orientation_ = orientation;
    return copy;
}

Image Image::withRenderingMode(RenderingMode mode) const {
    if (isNull()) return {};
    Image copy = *this;
    copy.renderingMode_ = mode;
    return copy;
}

Image Image::resizable(const EdgeInsets& capInsets, ResizingMode mode) const {
    if (isNull()) return {};
    Image copy = *this;
    // Negative and non-finite insets become 0.
    auto clean = [](double v) { return std::isfinite(v) && v > 0 ? v : 0; };
    copy.capInsets_ = {clean(capInsets.top), clean(capInsets.left), clean(capInsets.bottom), clean(capInsets.right)};
    copy.resizingMode_ = mode;
    return copy;
}

Image Image::stretchable(double leftCapWidth, double topCapHeight) const {
    if (isNull()) return {};
    const Size s = size();
    const double onePixel = 1 / scale_;
    // Leaves a strip one pixel wide to stretch between the caps. For a width of 20 points at scale
    // 2 and a left cap of 8, the right cap is 20 - 8 - 0.5 = 11.5. A left cap of 0 means no caps
    // across, so the whole width stretches.
    const double right = leftCapWidth > 0 ? std::max(0.0, s.width - leftCapWidth - onePixel) : 0;
    const double bottom = topCapHeight > 0 ? std::max(0.0, s.height - topCapHeight - onePixel) : 0;
    return resizable({topCapHeight, leftCapWidth, bottom, right}, ResizingMode::Stretch);
}

Image Image::normalized() const {
    // An upright image is returned as it is, sharing its pixels and keeping its animation.
    if (isNull() || orientation_ == Orientation::Up) return *this;
    const int w = width_, h = height_;
    const bool quarter = turnsQuarter(orientation_);
    const int outW = quarter ? h : w, outH = quarter ? w : h;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(outW) * outH);
    const auto& in = *pixels_;
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            int sx = x, sy = y;
            // Works backwards: for each output pixel this finds the stored pixel it comes from, so
            // the output has no gaps. With Right, a 3 by 2 picture becomes 2 by 3, and output (0,
            // 0) reads stored (0, 1): the bottom left corner moves to the top left, a clockwise
            // turn.
            switch (orientation_) {
                case Orientation::Up: break;
                case Orientation::Down: sx = w - 1 - x, sy = h - 1 - y; break;
                case Orientation::Left: sx = w - 1 - y, sy = x; break;
                case Orientation::Right: sx = y, sy = h - 1 - x; break;
                case Orientation::UpMirrored: sx = w - 1 - x; break;
                case Orientation::DownMirrored: sy = h - 1 - y; break;
                case Orientation::LeftMirrored: sx = y, sy = x; break;
                case Orientation::RightMirrored: sx = w - 1 - y, sy = h - 1 - x; break;
            }
            out[static_cast<std::size_t>(y) * outW + x] = in[static_cast<std::size_t>(sy) * w + sx];
        }
    }
    // The orientation is deliberately not carried over with the other settings, because the pixels
    // now contain it and it would be applied twice.
    Image image = fromPixels(outW, outH, std::move(out), scale_);
    image.renderingMode_ = renderingMode_;
    image.capInsets_ = capInsets_;
    image.resizingMode_ = resizingMode_;
    return image;
}

Image Image::scaledTo(Size size) const { return scaledTo(size, scale_); }

Image Image::scaledTo(Size size, double scale) const {
    if (isNull()) return {};
    scale = validScale(scale);
    const double w = std::round(size.width * scale), h = std::round(size.height * scale);
    if (!(w >= 1 && h >= 1) || w * h > static_cast<double>(kMaxPixels)) return {};
    // Orientation is applied first so that the requested width and height mean the displayed ones.
    // The two axes scale independently, so the proportions follow the request.
    const Image upright = normalized();
    auto source = cairo::surfaceReading(upright);
    auto target = cairo::newSurface(static_cast<int>(w), static_cast<int>(h));
    cairo::ContextPtr cr(cairo_create(target.get()));
    cairo_scale(cr.get(), w / upright.width_, h / upright.height_);
    cairo_set_source_surface(cr.get(), source.get(), 0, 0);
    // Repeats the edge pixels outward, so the filter does not mix transparency into the borders.
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    // Stores the source pixels, alpha included, instead of blending them over the new surface.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    // The context is released before the surface is read, so drawing on it is finished by then.
    cr.reset();
    Image image = cairo::imageFromSurface(target.get(), scale);
    return image.withRenderingMode(renderingMode_);
}

Image Image::croppedToPixels(const Rect& pixelRect) const {
    if (isNull()) return {};
    // Rounds outwards so that partly covered pixels are kept: an extent from 0.5 to 2.5 becomes 0
    // to 3. Clipping to the image afterwards keeps the row copies in bounds, and a rectangle
    // wholly outside gives a null image.
    const Rect area = Rect(std::floor(pixelRect.minX()), std::floor(pixelRect.minY()),
                           std::ceil(pixelRect.maxX()) - std::floor(pixelRect.minX()),
                           std::ceil(pixelRect.maxY()) - std::floor(pixelRect.minY()))
                          .intersection(Rect(0, 0, width_, height_));
    if (area.isEmpty()) return {};
    const int x0 = static_cast<int>(area.minX()), y0 = static_cast<int>(area.minY());
    const int w = static_cast<int>(area.width()), h = static_cast<int>(area.height());
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = &(*pixels_)[static_cast<std::size_t>(y0 + y) * width_ + x0];
        std::copy(row, row + w, &out[static_cast<std::size_t>(y) * w]);
    }
    Image image = fromPixels(w, h, std::move(out), scale_);
    // The crop was made in stored coordinates, so the result still needs the same orientation to
    // be displayed correctly.
    image.orientation_ = orientation_;
    image.renderingMode_ = renderingMode_;
    return image;
}

Image Image::croppedTo(const Rect& pointRect) const {
    if (isNull()) return {};
    const Rect r = pointRect;
    // The rectangle is in displayed points, so orientation is applied before converting to pixels
    // with the scale.
    return normalized().croppedToPixels(Rect(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_));
}

Bytes Image::pngData() const { return isNull() ? Bytes{} : codec::encodePng(normalized()); }

Bytes Image::jpegData(double quality) const {
    if (isNull()) return {};
    const double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
    // Maps 0 to 1 onto the codec's whole-number quality: 0.85 becomes 85, and 0 is raised to 1. A
    // non-finite quality counts as the best.
    return codec::encodeJpeg(normalized(), std::max(1, static_cast<int>(std::lround(q * 100))));
}

// Written beside the target and renamed over it, so a failed write never damages an old file.
bool Image::writePng(const std::filesystem::path& path) const {
    const Bytes bytes = pngData();
    if (bytes.empty()) return false;
    std::filesystem::path temporary = path;
    // Appended to the full name, as in "a.png.partial", which keeps the temporary file in the
    // target's folder and so lets the rename replace the target in one step.
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so the check that follows also catches a failure
        // that shows up only then, such as a full disk.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

}  // namespace gfx
