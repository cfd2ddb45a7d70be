#include "platform/ui/markup/MarkupLabel.h"

#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/core/Touch.h"
#include "platform/ui/imageloader/ImageManager.h"

#include <cmath>

namespace ui {

namespace {

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool hasPrefix(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Sizes kept by a measuring label before it starts again from none.
constexpr std::size_t kMostKeptPictureSizes = 4096;

// The scheme is compared without regard to case, and a text shorter than five characters is simply
// compared whole.
bool isFileUrl(const std::string& src) { return fnd::asciiLowercased(src.substr(0, 5)) == "file:"; }

bool isLocalPicture(const std::string& src) { return (!src.empty() && src.front() == '/') || isFileUrl(src); }

// The absolute path a picture's path or file URL names, escapes of the URL decoded; none for a
// file URL of another machine.
std::optional<std::string> pathOfLocalPicture(const std::string& src) {
    // A plain path is taken literally: "/a%20b.png" keeps its percent sign, whereas the same path
    // in a file URL becomes "/a b.png".
    if (!isFileUrl(src)) return src;
    const auto url = fnd::Url::parse(src);
    if (!url || !(url->host().empty() || fnd::asciiLowercased(url->host()) == "localhost")) return std::nullopt;
    return fnd::percentDecode(url->path());
}

// The first touch's location in `view`.
std::optional<gfx::Point> touchPoint(const TouchSet& touches, const View& view) {
    // A touch set may be empty; callers treat the missing point as no link.
    if (touches.empty()) return std::nullopt;
    return (*touches.begin())->locationInView(&view);
}

}  // namespace

void MarkupLabel::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

void MarkupLabel::setText(const std::string& markup) {
    source_ = markup;
    markup_ = MarkupText::parse(markup);
    keepOnlyPicturesOfText();
    invalidate();
}

void MarkupLabel::setMarkupText(MarkupText markup) {
    markup_ = std::move(markup);
    // There is no source text for markup that arrives already parsed, so the old one must not
    // linger.
    source_.clear();
    keepOnlyPicturesOfText();
    invalidate();
}

// Drops the pixels of pictures the new text no longer shows and keeps the shared ones, which then
// need no second lookup. Sizes in pictureSizes_ are left alone, as they are bounded by their own
// limit.
void MarkupLabel::keepOnlyPicturesOfText() {
    std::set<std::string> shown;
    for (const auto& piece : markup_.pieces()) {
        if (piece.kind == MarkupPiece::Kind::Image) shown.insert(piece.image.src);
    }
    std::erase_if(pictures_, [&shown](const auto& entry) { return shown.count(entry.first) == 0; });
}

void MarkupLabel::setLoadsRemotePictures(bool loads) {
    loadsRemotePictures_ = loads;
    invalidate();
}

void MarkupLabel::setLocalPictureFolder(const std::filesystem::path& folder) {
    auto normal = folder.lexically_normal();
    // A trailing slash survives normalization as an empty file name: "/data/x/../img/" becomes
    // "/data/img/" and here "/data/img". localPicturePath() compares this with a parent path,
    // which has no trailing slash.
    if (normal.filename().empty()) normal = normal.parent_path();
    if (normal == localPictureFolder_) return;
    localPictureFolder_ = std::move(normal);
    // Pictures read from the former folder must not outlast the change, in pixels or in size.
    pictures_.clear();
    pictureSizes_.clear();
    invalidate();
}

void MarkupLabel::setKeepsPictureSizesOnly(bool sizesOnly) {
    keepsPictureSizesOnly_ = sizesOnly;
    // Each mode fills a different cache, so both start empty after a switch.
    pictures_.clear();
    pictureSizes_.clear();
    invalidate();
}

void MarkupLabel::setFont(const gfx::Font& font) {
    settings_.font = font;
    invalidate();
}

void MarkupLabel::setTextColor(const gfx::Color& color) {
    settings_.textColor = color;
    invalidate();
}

void MarkupLabel::setLinkColor(const gfx::Color& color) {
    settings_.linkColor = color;
    invalidate();
}

void MarkupLabel::setLineSpacing(double spacing) {
    settings_.lineSpacing = spacing;
    invalidate();
}

void MarkupLabel::setTextAlignment(gfx::TextAlignment alignment) {
    settings_.alignment = alignment;
    invalidate();
}

void MarkupLabel::setLineBreakMode(gfx::LineBreakMode mode) {
    // Only character wrapping is kept; any other mode, truncating ones included, becomes word
    // wrapping.
    settings_.lineBreakMode = mode == gfx::LineBreakMode::CharWrap ? mode : gfx::LineBreakMode::WordWrap;
    invalidate();
}

void MarkupLabel::setBaseUrl(std::string url) {
    baseUrl_ = std::move(url);
    // The cache is keyed by the src text as written, and a relative src may name a different
    // picture under the new base.
    pictures_.clear();
    invalidate();
}

void MarkupLabel::invalidate() {
    layout_.reset();
    setNeedsDisplay();
}

// Builds a layout without keeping it. Although const, it can fill the picture caches and start
// remote loads through resolveImage().
MarkupLayout MarkupLabel::layoutFor(double width) const {
    return MarkupLayout::make(markup_, settings_, width,
                              [this](const MarkupImage& image, const gfx::Font& font, gfx::Image& picture) {
                                  return resolveImage(image, font, picture);
                              });
}

const MarkupLayout& MarkupLabel::currentLayout() {
    const double width = bounds().size.width;
    // The width is checked on each use, so a resized label gets a new layout without being told.
    // The returned reference is good only until the next invalidate() or change of width.
    if (!layout_ || layoutWidth_ != width) {
        layout_ = layoutFor(width);
        layoutWidth_ = width;
    }
    return *layout_;
}

gfx::Size MarkupLabel::optimumSize() { return {bounds().size.width, currentLayout().size.height}; }

// Measures for any width with a fresh layout and leaves the kept one untouched, so each call costs
// a full layout.
gfx::Size MarkupLabel::sizeThatFits(gfx::Size size) const { return layoutFor(size.width).size; }

std::string MarkupLabel::linkAtPoint(gfx::Point point) { return currentLayout().linkAt(point); }

std::optional<std::string> MarkupLabel::remoteUrlFor(const std::string& src) const {
    if (hasPrefix(src, "http://") || hasPrefix(src, "https://")) return src;
    // A leading slash means a local path, even when a base URL is set; it is not resolved against
    // the server.
    if (src.empty() || src.front() == '/' || baseUrl_.empty()) return std::nullopt;
    const auto base = fnd::Url::parse(baseUrl_);
    if (!base) return std::nullopt;
    const auto resolved = fnd::Url::resolve(src, *base);
    // Resolving can yield another scheme, such as a file URL given as src; that is not remote and
    // is left to the local lookup.
    if (!resolved || !resolved->isHttp()) return std::nullopt;
    return resolved->absoluteString();
}

gfx::Size MarkupLabel::resolveImage(const MarkupImage& image, const gfx::Font& font, gfx::Image& picture) const {
    // Asked for even when the markup gives both dimensions, because this call also fetches the
    // pixels into `picture`.
    const gfx::Size own = ownSizeOf(image.src, picture);
    double width = image.width;
    double height = image.height;
    // A single given dimension keeps the picture's proportions: for a 400 by 300 picture with only
    // width 100, the next line gives a height of 300 * 100 / 400 = 75.
    if (width <= 0 && height > 0 && own.height > 0) width = own.width * height / own.height;
    if (height <= 0 && width > 0 && own.width > 0) height = own.height * width / own.width;
    if (width <= 0 || height <= 0) {
        if (own.width > 0 && own.height > 0) return own;
        // With the picture's size unknown, a missing dimension takes the line height: width 50
        // alone gives a box 50 wide and one line high.
        const double side = MarkupLayout::lineHeightOf(font);
        return {width > 0 ? width : side, height > 0 ? height : side};
    }
    return {width, height};
}

// The picture's own size in points (empty while it is not at hand); `picture` gets its pixels
// unless the label keeps sizes only.
gfx::Size MarkupLabel::ownSizeOf(const std::string& src, gfx::Image& picture) const {
    if (keepsPictureSizesOnly_) {
        if (const auto found = pictureSizes_.find(src); found != pictureSizes_.end()) return found->second;
        const gfx::Image read = findPicture(src);
        if (read.isNull()) return {};
        // At the limit the whole table is emptied rather than single entries; sizes still needed
        // are looked up again.
        if (pictureSizes_.size() >= kMostKeptPictureSizes) pictureSizes_.clear();
        return pictureSizes_[src] = read.size();
    }
    if (const auto found = pictures_.find(src); found != pictures_.end()) {
        picture = found->second;
    } else {
        picture = findPicture(src);
        // A miss is not recorded, so a picture that turns up later is found by the next layout.
        if (!picture.isNull()) pictures_[src] = picture;
    }
    return picture.isNull() ? gfx::Size{} : picture.size();
}

gfx::Image MarkupLabel::findPicture(const std::string& src) const {
    if (src.empty()) return {};
    if (const auto remote = remoteUrlFor(src)) {
        // With remote loading off, a remote picture stays empty even if the memory cache has it.
        if (!loadsRemotePictures_) return {};
        const auto manager = imageManager_ ? imageManager_ : ImageManager::shared();
        // Taking a memory hit here keeps startRemoteLoad() from completing, and invalidating the
        // label, in the middle of a layout.
        if (const auto cached = manager->imageFromMemoryCache(*remote)) return *cached;
        startRemoteLoad(src);
        return {};
    }
    if (isLocalPicture(src)) {
        const auto file = localPicturePath(src);
        // A refused path gives no picture; it is not tried as a library name.
        return file ? gfx::Image::fromFile(*file) : gfx::Image{};
    }
    return gfx::ImageLibrary::shared().imageNamed(src);
}

std::optional<std::filesystem::path> MarkupLabel::localPicturePath(const std::string& src) const {
    if (localPictureFolder_.empty()) return std::nullopt;
    const auto path = pathOfLocalPicture(src);
    // A NUL inside the text would end the file name early in system calls, so such a path is
    // refused.
    if (!path || path->empty() || path->front() != '/' || path->find('\0') != std::string::npos) return std::nullopt;
    auto file = std::filesystem::path(*path).lexically_normal();
    // Only files directly in the folder pass. With "/data/img", the path "/data/img/a.png" is
    // accepted, while "/data/img/../b.png" (normalized to "/data/b.png") and "/data/img/sub/a.png"
    // are refused.
    if (file.parent_path() != localPictureFolder_ || file.filename().empty()) return std::nullopt;
    return file;
}

void MarkupLabel::startRemoteLoad(const std::string& src) const {
    // One load at a time for each src: repeated layouts ask again while the first load is still
    // running.
    if (!loading_.insert(src).second) return;
    const auto url = remoteUrlFor(src);
    if (!url) return;
    const auto manager = imageManager_ ? imageManager_ : ImageManager::shared();
    // Weak, so a slow load does not keep a label alive that nobody shows any more.
    std::weak_ptr<const Responder> weak = weak_from_this();
    manager->loadImage(*url, pictureLoadOptions_, nullptr, [weak, src](const ImageLoadResult& result) {
        const auto label = std::const_pointer_cast<MarkupLabel>(std::dynamic_pointer_cast<const MarkupLabel>(weak.lock()));
        if (!label) return;
        // Removed before the result is examined, so a failed picture can be tried again. A failure
        // does not invalidate the label, so the retry waits for the next layout instead of
        // looping.
        label->loading_.erase(src);
        if (result.image.isNull()) return;
        // The mode is read on arrival, since it may have changed while the load was running.
        if (label->keepsPictureSizesOnly_) {
            if (label->pictureSizes_.size() >= kMostKeptPictureSizes) label->pictureSizes_.clear();
            label->pictureSizes_[src] = result.image.size();
        } else {
            label->pictures_[src] = result.image;
        }
        label->invalidate();
    });
}

void MarkupLabel::draw(gfx::DrawingContext& context, const gfx::Rect&) { currentLayout().draw(context); }

void MarkupLabel::touchesBegan(const TouchSet& touches, const Event& event) {
    const auto point = touchPoint(touches, *this);
    // A touch that starts on a link belongs to the label until it ends or is cancelled; one that
    // starts elsewhere goes to View.
    touchedLink_ = point ? linkAtPoint(*point) : std::string();
    if (touchedLink_.empty()) View::touchesBegan(touches, event);
}

void MarkupLabel::touchesEnded(const TouchSet& touches, const Event& event) {
    if (touchedLink_.empty()) return View::touchesEnded(touches, event);
    const auto point = touchPoint(touches, *this);
    // Cleared before the callbacks run, so they find no touch in progress.
    const std::string link = std::exchange(touchedLink_, std::string());
    // The finger must lift on a link with the same target; sliding off it drops the tap.
    if (!point || linkAtPoint(*point) != link) return;
    // The delegate may release the label, and onLinkTapped is read after it returns.
    auto keepAlive = sharedAs<MarkupLabel>();
    if (const auto target = delegate();
        target && target->responds(MarkupLabelDelegate::Op::MarkupLabelDidSelectLinkWithURL)) {
        target->markupLabelDidSelectLinkWithURL(*this, link);
    }
    if (onLinkTapped) onLinkTapped(link);
}

void MarkupLabel::touchesCancelled(const TouchSet& touches, const Event& event) {
    // Read before the clearing, so View hears of the cancellation only if it also got the start of
    // the touch.
    const bool mine = !touchedLink_.empty();
    touchedLink_.clear();
    if (!mine) View::touchesCancelled(touches, event);
}

}  // namespace ui
