#include "platform/ui/markup/MarkupLabel.h"

#include "platform/foundation/net/Url.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/core/Touch.h"
#include "platform/ui/imageloader/ImageManager.h"

#include <cmath>

namespace ui {

namespace {

bool hasPrefix(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The first touch's location in `view`.
std::optional<gfx::Point> touchPoint(const TouchSet& touches, const View& view) {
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
    invalidate();
}

void MarkupLabel::setMarkupText(MarkupText markup) {
    markup_ = std::move(markup);
    source_.clear();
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
    settings_.lineBreakMode = mode == gfx::LineBreakMode::CharWrap ? mode : gfx::LineBreakMode::WordWrap;
    invalidate();
}

void MarkupLabel::setBaseUrl(std::string url) {
    baseUrl_ = std::move(url);
    pictures_.clear();
    invalidate();
}

void MarkupLabel::invalidate() {
    layout_.reset();
    setNeedsDisplay();
}

MarkupLayout MarkupLabel::layoutFor(double width) const {
    return MarkupLayout::make(markup_, settings_, width,
                              [this](const MarkupImage& image, const gfx::Font& font, gfx::Image& picture) {
                                  return resolveImage(image, font, picture);
                              });
}

const MarkupLayout& MarkupLabel::currentLayout() {
    const double width = bounds().size.width;
    if (!layout_ || layoutWidth_ != width) {
        layout_ = layoutFor(width);
        layoutWidth_ = width;
    }
    return *layout_;
}

gfx::Size MarkupLabel::optimumSize() { return {bounds().size.width, currentLayout().size.height}; }

gfx::Size MarkupLabel::sizeThatFits(gfx::Size size) const { return layoutFor(size.width).size; }

std::string MarkupLabel::linkAtPoint(gfx::Point point) { return currentLayout().linkAt(point); }

std::optional<std::string> MarkupLabel::remoteUrlFor(const std::string& src) const {
    if (hasPrefix(src, "http://") || hasPrefix(src, "https://")) return src;
    if (src.empty() || src.front() == '/' || baseUrl_.empty()) return std::nullopt;
    const auto base = fnd::Url::parse(baseUrl_);
    if (!base) return std::nullopt;
    const auto resolved = fnd::Url::resolve(src, *base);
    if (!resolved || !resolved->isHttp()) return std::nullopt;
    return resolved->absoluteString();
}

gfx::Size MarkupLabel::resolveImage(const MarkupImage& image, const gfx::Font& font, gfx::Image& picture) const {
    const auto found = pictures_.find(image.src);
    if (found != pictures_.end()) {
        picture = found->second;
    } else if (const auto remote = remoteUrlFor(image.src)) {
        const auto manager = imageManager_ ? imageManager_ : ImageManager::shared();
        if (const auto cached = manager->imageFromMemoryCache(*remote)) {
            picture = *cached;
            pictures_[image.src] = picture;
        } else {
            startRemoteLoad(image.src);
        }
    } else if (!image.src.empty()) {
        if (hasPrefix(image.src, "file://")) {
            if (const auto url = fnd::Url::parse(image.src)) picture = gfx::Image::fromFile(url->path());
        } else if (image.src.front() == '/') {
            picture = gfx::Image::fromFile(image.src);
        } else {
            picture = gfx::ImageLibrary::shared().imageNamed(image.src);
        }
        if (!picture.isNull()) pictures_[image.src] = picture;
    }
    const gfx::Size own = picture.isNull() ? gfx::Size{} : picture.size();
    double width = image.width;
    double height = image.height;
    if (width <= 0 && height > 0 && own.height > 0) width = own.width * height / own.height;
    if (height <= 0 && width > 0 && own.width > 0) height = own.height * width / own.width;
    if (width <= 0 || height <= 0) {
        if (own.width > 0 && own.height > 0) return own;
        const double side = gfx::TextMeasurer::current()->measure("X", font).size.height;
        return {width > 0 ? width : side, height > 0 ? height : side};
    }
    return {width, height};
}

void MarkupLabel::startRemoteLoad(const std::string& src) const {
    if (!loading_.insert(src).second) return;
    const auto url = remoteUrlFor(src);
    if (!url) return;
    const auto manager = imageManager_ ? imageManager_ : ImageManager::shared();
    std::weak_ptr<const Responder> weak = weak_from_this();
    manager->loadImage(*url, ImageLoadOption::None, nullptr, [weak, src](const ImageLoadResult& result) {
        const auto label = std::const_pointer_cast<MarkupLabel>(std::dynamic_pointer_cast<const MarkupLabel>(weak.lock()));
        if (!label) return;
        label->loading_.erase(src);
        if (result.image.isNull()) return;
        label->pictures_[src] = result.image;
        label->invalidate();
    });
}

void MarkupLabel::draw(gfx::DrawingContext& context, const gfx::Rect&) { currentLayout().draw(context); }

void MarkupLabel::touchesBegan(const TouchSet& touches, const Event& event) {
    const auto point = touchPoint(touches, *this);
    touchedLink_ = point ? linkAtPoint(*point) : std::string();
    if (touchedLink_.empty()) View::touchesBegan(touches, event);
}

void MarkupLabel::touchesEnded(const TouchSet& touches, const Event& event) {
    if (touchedLink_.empty()) return View::touchesEnded(touches, event);
    const auto point = touchPoint(touches, *this);
    const std::string link = std::exchange(touchedLink_, std::string());
    if (!point || linkAtPoint(*point) != link) return;
    auto keepAlive = sharedAs<MarkupLabel>();
    if (const auto target = delegate();
        target && target->responds(MarkupLabelDelegate::Op::MarkupLabelDidSelectLinkWithURL)) {
        target->markupLabelDidSelectLinkWithURL(*this, link);
    }
    if (onLinkTapped) onLinkTapped(link);
}

void MarkupLabel::touchesCancelled(const TouchSet& touches, const Event& event) {
    const bool mine = !touchedLink_.empty();
    touchedLink_.clear();
    if (!mine) View::touchesCancelled(touches, event);
}

}  // namespace ui
