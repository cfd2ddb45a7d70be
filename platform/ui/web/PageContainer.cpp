/*
 * Answers litehtml's requests while it lays out and draws a page: fonts and text widths, pictures,
 * boxes, clips and the elements themselves. Layout measures through the font handles that
 * create_font gives out, while drawing gathers neighbouring words in a PagePaint and draws them
 * later as one run. Whatever paints something other than words, or changes the clip, must
 * therefore flush that run first, or the painting order and the clipping of the text go wrong.
 * Picture addresses are resolved against base_, which the first usable base href replaces.
 */
#include "platform/ui/web/PageContainer.h"

#include "platform/ui/web/PageSelectorLimits.h"
#include "platform/ui/web/PageSelectorMatching.h"
#include "platform/ui/web/PageTextPieces.h"

#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/DrawingContext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

namespace ui {

namespace {

// litehtml's alpha runs from 0 to 255 and becomes a fraction here, so 51 gives 0.2.
gfx::Color colorOf(const litehtml::web_color& c) { return gfx::Color::rgb255(c.red, c.green, c.blue, c.alpha / 255.0); }

gfx::Rect rectOf(const litehtml::position& p) { return {double(p.x), double(p.y), double(p.width), double(p.height)}; }

// Puts any CSS weight into one of five bands: 350 and 400 are Regular, 500 is Medium, 600 is
// Semibold, and 700 or more is Bold.
gfx::Font::Weight weightOf(int weight) {
    if (weight <= 300) return gfx::Font::Weight::Light;
    if (weight < 500) return gfx::Font::Weight::Regular;
    if (weight < 600) return gfx::Font::Weight::Medium;
    if (weight < 700) return gfx::Font::Weight::Semibold;
    return gfx::Font::Weight::Bold;
}

}  // namespace

// ---- PagePaint ----

void PagePaint::addWord(const std::string& word, const void* font, const gfx::Font& drawFont, const gfx::Color& color,
                        const gfx::Rect& frame, double gap) {
    if (run_) {
        const double space = frame.minX() - run_->frame.maxX();
        // A word joins the run only on the same line, in the same font and colour, and about one
        // space or less to the right. With a run ending at x 100 and a gap of 4, a word at 104 or
        // at 100 joins, while one at 110 (space 10, above 5) or back at 90 starts a new run.
        const bool joins = run_->fontKey == font && run_->color == color && run_->frame.minY() == frame.minY() &&
                           space >= -1 && space <= gap + 1;
        if (joins) {
            // Blank pieces are not passed in by draw_text, so the space between two words is put
            // back from the distance between them; pieces that touch are joined without one.
            if (space > 0.5) run_->text += ' ';
            run_->text += word;
            run_->frame = run_->frame.unionWith(frame);
            return;
        }
        flush();
    }
    run_ = Run{word, font, drawFont, color, frame};
}

void PagePaint::flush() {
    if (!run_) return;
    // The run is taken out before the context is looked at, so without a context it is dropped
    // rather than left to mix with later words.
    Run run = std::move(*run_);
    run_.reset();
    if (!context_) return;
    // Room to the right, so a run measured a little narrower than Pango draws it is not cut.
    const gfx::Rect box{run.frame.origin, {run.frame.width() + run.font.pointSize() * 2, run.frame.height()}};
    context_->drawText(run.text, run.font, run.color, box, gfx::TextAlignment::Left, gfx::LineBreakMode::Clip, 1);
}

// ---- PageContainer ----

PageContainer::PageContainer(PagePictures& pictures, Hooks hooks)
    : pictures_(pictures), hooks_(std::move(hooks)), base_(*fnd::Url::parse("about:blank")),
      measurer_(gfx::TextMeasurer::current()) {}

// The handle is the address of the PageFont. Each font is held by its own pointer, so the handle
// stays good while fonts_ grows, until delete_font is called with it.
litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
    auto font = std::make_unique<PageFont>();
    font->face = faceName ? faceName : "sans-serif";
    font->size = std::max(1, size);
    font->weight = weight;
    font->italic = italic == litehtml::fontStyleItalic;
    font->underline = (decoration & litehtml::font_decoration_underline) != 0;
    font->lineThrough = (decoration & litehtml::font_decoration_linethrough) != 0;
    scaleFont(*font);
    fonts_.push_back(std::move(font));
    const auto handle = reinterpret_cast<litehtml::uint_ptr>(fonts_.back().get());
    if (fm) *fm = metricsOf(handle);
    return handle;
}

// Starts from the size the page asked for, not from the last scaled one, so changes of scale do
// not pile up: size 16 gives 24 at scale 1.5 and then 32 at scale 2, not 48.
void PageContainer::scaleFont(PageFont& font) const {
    const double size = std::clamp(font.size * textScale_, 1.0, kLargestFontSize);
    font.font = gfx::Font(font.face, size, weightOf(font.weight), font.italic);
    font.spaceWidth = measurer_->measure(" ", font.font).size.width;
    // The cached widths were measured at the former size and would give a wrong layout if kept.
    font.widths.clear();
}

void PageContainer::setTextScale(double scale) {
    // Written as !(scale > 0) so that NaN is turned away along with zero and negative values.
    if (scale == textScale_ || !(scale > 0)) return;
    textScale_ = scale;
    // Fonts are rescaled in place, so handles already given out stay valid. Metrics that
    // create_font wrote out earlier do not change; metricsOf gives the new ones.
    for (const auto& font : fonts_) scaleFont(*font);
}

litehtml::font_metrics PageContainer::metricsOf(litehtml::uint_ptr hFont) const {
    litehtml::font_metrics fm{};
    const auto* font = reinterpret_cast<const PageFont*>(hFont);
    if (!font) return fm;
    fm.ascent = static_cast<int>(std::lround(font->font.ascender()));
    // The font's descender is negative below the baseline, while litehtml wants a positive
    // descent.
    fm.descent = static_cast<int>(std::lround(-font->font.descender()));
    // Rounding the parts can make them taller than the line: ascent 12.5 and descent 3.5 become 13
    // and 4, so a line height of 16 is raised to 17.
    fm.height = std::max(fm.ascent + fm.descent, static_cast<int>(std::lround(font->font.lineHeight())));
    fm.x_height = static_cast<int>(std::lround(font->font.ascender() / 2));
    // Makes litehtml draw the spaces of decorated text too; otherwise the underline would break
    // between words.
    fm.draw_spaces = font->underline || font->lineThrough;
    return fm;
}

// A handle that is not in the list removes nothing; one that is must not be used again.
void PageContainer::delete_font(litehtml::uint_ptr hFont) {
    const auto* font = reinterpret_cast<const PageFont*>(hFont);
    fonts_.erase(std::remove_if(fonts_.begin(), fonts_.end(), [font](const auto& f) { return f.get() == font; }),
                 fonts_.end());
}

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    auto* font = reinterpret_cast<PageFont*>(hFont);
    if (!font || !text) return 0;
    // Each text is measured once per font and scale. An empty text or a measured width of 0 is
    // remembered as well, because the test is on insertion and not on the value.
    const auto [found, inserted] = font->widths.try_emplace(text, 0);
    // Rounded up, so a word measuring 10.2 gets 11 and is not given less room than it needs.
    if (inserted) found->second = static_cast<int>(std::ceil(measurer_->measure(text, font->font).size.width));
    return found->second;
}

void PageContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos) {
    auto* paint = reinterpret_cast<PagePaint*>(hdc);
    const auto* font = reinterpret_cast<const PageFont*>(hFont);
    if (!paint || !font || !text) return;
    const gfx::Rect frame = rectOf(pos);
    // An empty frame is let through whatever the clip, since its size says nothing about where the
    // text shows.
    if (!frame.intersects(paint->clip()) && !frame.isEmpty()) return;
    std::string word = text;
    const bool blank = std::all_of(word.begin(), word.end(), isTextSpace);
    if (!blank) paint->addWord(word, font, font->font, colorOf(color), frame, font->spaceWidth);
    if ((font->underline || font->lineThrough) && paint->context()) {
        // The word must be drawn before its line, so that the line lies on top. This also ends the
        // run, so decorated words are drawn one by one.
        paint->flush();
        auto* context = paint->context();
        // With the top at 100 and an ascender of 15, an underline starts at 116.5, just below the
        // baseline, and a line through at 109.75.
        const double y = font->underline ? pos.y + font->font.ascender() + 1.5 : pos.y + font->font.ascender() * 0.65;
        context->setFillColor(colorOf(color));
        context->fillRect({frame.minX(), y, frame.width(), std::max(1.0, font->font.pointSize() / 16)});
    }
}

// Uses the CSS measure of 96 pixels and 72 points to the inch, so 12 points give 16 pixels.
int PageContainer::pt_to_px(int pt) const { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }

int PageContainer::get_default_font_size() const { return 16; }

const litehtml::tchar_t* PageContainer::get_default_font_name() const { return "sans-serif"; }

void PageContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    auto* paint = reinterpret_cast<PagePaint*>(hdc);
    if (!paint || !paint->context()) return;
    paint->flush();
    auto* context = paint->context();
    const gfx::Rect box = rectOf(marker.pos);
    context->setFillColor(colorOf(marker.color));
    context->setStrokeColor(colorOf(marker.color));
    switch (marker.marker_type) {
    case litehtml::list_style_type_none: return;
    case litehtml::list_style_type_circle: context->strokeEllipse(box); return;
    case litehtml::list_style_type_square: context->fillRect(box); return;
    case litehtml::list_style_type_disc: context->fillEllipse(box); return;
    default: {
        const auto* font = reinterpret_cast<const PageFont*>(marker.font);
        if (!font) return;
        const std::string number = std::to_string(marker.index) + ".";
        const double width = measurer_->measure(number, font->font).size.width;
        const double lineHeight = font->font.lineHeight();
        // The number ends at the right edge of the marker box: with the edge at 40 and a width of
        // 14 it starts at 26. The extra point size of width only keeps the last sign from being
        // cut.
        const gfx::Rect textBox{box.maxX() - width, box.midY() - lineHeight / 2 - 1, width + font->font.pointSize(),
                                lineHeight};
        context->drawText(number, font->font, colorOf(marker.color), textBox, gfx::TextAlignment::Left,
                          gfx::LineBreakMode::Clip, 1);
    }
    }
}

std::optional<fnd::Url> PageContainer::resolved(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const {
    if (!src || !*src) return std::nullopt;
    std::optional<fnd::Url> base;
    if (baseurl && *baseurl) base = fnd::Url::resolve(baseurl, base_);
    // A baseurl is itself resolved against the page's base first; when it is missing or does not
    // resolve, the page's base serves alone.
    return fnd::Url::resolve(fnd::trimWhitespaceAndNewlines(src), base ? *base : base_);
}

void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool /*redraw_on_ready*/) {
    if (const auto url = resolved(src, baseurl)) pictures_.load(*url);
}

// Pictures are found by the same resolved address that load_image asked for, so both must go
// through resolved(). If the base changes between the two calls, a relative src leads to another
// address.
gfx::Image PageContainer::pictureFor(const std::string& src, const std::string& baseurl) const {
    const auto url = resolved(src.c_str(), baseurl.c_str());
    return url ? pictures_.picture(url->absoluteString()) : gfx::Image();
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) {
    const gfx::Image picture = pictureFor(src ? src : "", baseurl ? baseurl : "");
    // A null picture measures 0 by 0, so a layout made at that moment gives it no size of its own.
    const gfx::Size size = picture.isNull() ? gfx::Size{} : picture.size();
    sz.width = static_cast<int>(std::lround(size.width));
    sz.height = static_cast<int>(std::lround(size.height));
}

void PageContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    auto* paint = reinterpret_cast<PagePaint*>(hdc);
    if (!paint || !paint->context()) return;
    const gfx::Rect clipBox = rectOf(bg.clip_box);
    if (!clipBox.intersects(paint->clip())) return;
    // Words gathered so far belong under this box; drawn later, they would show on top of it.
    paint->flush();
    auto* context = paint->context();
    // One radius, the largest, serves all four corners; the 0 in the list keeps it from going
    // negative.
    const double radius = std::max({bg.border_radius.top_left_x, bg.border_radius.top_right_x,
                                    bg.border_radius.bottom_left_x, bg.border_radius.bottom_right_x, 0});
    if (bg.color.alpha > 0) {
        context->setFillColor(colorOf(bg.color));
        if (radius > 0) {
            context->fillRoundedRect(clipBox, radius);
        } else {
            context->fillRect(clipBox);
        }
    }
    if (bg.image.empty()) return;
    const gfx::Image picture = pictureFor(bg.image, bg.baseurl);
    // This return has to stay ahead of save(), which needs its matching restore() at the end.
    if (picture.isNull() || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
    context->save();
    if (radius > 0) {
        context->clipToRoundedRect(clipBox, radius);
    } else {
        context->clipToRect(clipBox);
    }
    // One fill of the repeating picture over what is visible of the box, whatever the number of
    // copies (a 1 x 1 picture over a tall element is hundreds of thousands of them).
    const gfx::Rect tile{double(bg.position_x), double(bg.position_y), double(bg.image_size.width),
                         double(bg.image_size.height)};
    const bool repeatX = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool repeatY = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    const gfx::Rect area = clipBox.intersection(paint->clip());
    // Along a repeating axis the fill spans the visible area, along the other just the one tile.
    // For an area of 100 x 50 at 0,0 and a 20 x 20 tile at 10,5, repeat-x covers 100 x 20 at 0,5,
    // while no repeat covers only the tile itself.
    const gfx::Rect covered{repeatX ? area.minX() : tile.minX(), repeatY ? area.minY() : tile.minY(),
                            repeatX ? area.width() : tile.width(), repeatY ? area.height() : tile.height()};
    const gfx::Rect drawn = covered.intersection(area);
    if (!drawn.isEmpty()) context->drawImageTiled(picture, drawn, tile);
    context->restore();
}

void PageContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool /*root*/) {
    auto* paint = reinterpret_cast<PagePaint*>(hdc);
    if (!paint || !paint->context()) return;
    const gfx::Rect box = rectOf(draw_pos);
    // The box is grown by 1 on each side, so one without height, such as a line made only of its
    // border, can still meet the clip.
    if (!box.insetBy(-1, -1).intersects(paint->clip())) return;
    paint->flush();
    auto* context = paint->context();
    const auto side = [context](const litehtml::border& border, const gfx::Rect& rect) {
        if (border.width <= 0 || border.style == litehtml::border_style_none ||
            border.style == litehtml::border_style_hidden)
            return;
        context->setFillColor(colorOf(border.color));
        context->fillRect(rect);
    };
    const double l = borders.left.width, r = borders.right.width, t = borders.top.width, b = borders.bottom.width;
    // The sides overlap at the corners, and left and right are filled last, so their colours win
    // there. Every side lies inside the box: with a height of 50 and a bottom width of 4, the
    // bottom one starts at 46.
    side(borders.top, {box.minX(), box.minY(), box.width(), t});
    side(borders.bottom, {box.minX(), box.maxY() - b, box.width(), b});
    side(borders.left, {box.minX(), box.minY(), l, box.height()});
    side(borders.right, {box.maxX() - r, box.minY(), r, box.height()});
}

litehtml::tstring PageContainer::resolve_color(const litehtml::tstring& color) const {
    // Only quirks mode accepts hex digits without "#": "ff0000" becomes "#ff0000", while "red" has
    // the right length but is not hex. An empty answer tells litehtml that no colour was found.
    if (!quirks_ || (color.size() != 3 && color.size() != 6)) return {};
    const bool hex = std::all_of(color.begin(), color.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    return hex ? "#" + color : litehtml::tstring();
}

void PageContainer::set_caption(const litehtml::tchar_t* caption) {
    if (hooks_.titleChanged) hooks_.titleChanged(caption ? caption : "");
}

// Only the first <base href> counts, as in browsers: a later one (in a post shown inside the page)
// cannot move where the page's own pictures and links lead.
void PageContainer::set_base_url(const litehtml::tchar_t* base_url) {
    if (!base_url || !*base_url || baseTaken_) return;
    if (const auto url = fnd::Url::resolve(fnd::trimWhitespaceAndNewlines(base_url), base_)) {
        // Set only once an href has resolved, so an unusable one leaves the turn to the next.
        baseTaken_ = true;
        base_ = *url;
        if (hooks_.baseChanged) hooks_.baseChanged(url->absoluteString());
    }
}

// Nothing is loaded for <link> elements, so linked style sheets have no effect.
void PageContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void PageContainer::on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) {}

void PageContainer::set_cursor(const litehtml::tchar_t*) {}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (tt == litehtml::text_transform_uppercase) text = fnd::asciiUppercased(text);
    if (tt == litehtml::text_transform_lowercase) text = fnd::asciiLowercased(text);
    // The cast matters: a byte above 127 may be a negative char, which std::toupper does not
    // allow. Only the first byte of the text is changed.
    if (tt == litehtml::text_transform_capitalize && !text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

// Style sheets of other addresses are not fetched: the page keeps its own <style> and style attributes.
void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) { text.clear(); }

void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x, bool valid_y) {
    if (!paint_ || !paint_->context()) return;
    // Words gathered before this point must be drawn under the clip that held when they were
    // added.
    paint_->flush();
    auto* context = paint_->context();
    context->save();
    // Counts the saves made here, so that del_clip undoes no more than these.
    ++clipDepth_;
    const gfx::Rect box = rectOf(pos);
    const double huge = 1e7;
    // An axis that is not valid is left practically open: with only valid_x set, the clip keeps
    // the box's width and runs from -1e7 to 1e7 in height.
    context->clipToRect({valid_x ? box.minX() : -huge, valid_y ? box.minY() : -huge, valid_x ? box.width() : 2 * huge,
                         valid_y ? box.height() : 2 * huge});
}

void PageContainer::del_clip() {
    // A call without a matching set_clip is ignored, as an extra restore() would undo a state
    // saved elsewhere.
    if (!paint_ || !paint_->context() || clipDepth_ == 0) return;
    // Flushed before the restore, so words inside the clipped box are still cut by it.
    paint_->flush();
    --clipDepth_;
    paint_->context()->restore();
}

void PageContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(viewportX_, viewportY_, viewportWidth_, viewportHeight_);
}

// <style> elements read their style sheets within the selector limits; the others match
// selectors within bounds.
std::shared_ptr<litehtml::element> PageContainer::create_element(const litehtml::tchar_t* tag_name,
                                                                 const litehtml::string_map&,
                                                                 const std::shared_ptr<litehtml::document>& doc) {
    // The name is compared exactly, so only lower-case "style" gets the bounded element.
    if (tag_name && std::string_view(tag_name) == "style") return makeBoundedStyleElement(doc);
    return makeMatchingElement(tag_name, doc, matching_);
}

void PageContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = viewportWidth_;
    media.height = viewportHeight_;
    // The device is given the viewport's size, so media queries on width and on device-width
    // answer alike.
    media.device_width = viewportWidth_;
    media.device_height = viewportHeight_;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    // Matches the 96 pixels to the inch that pt_to_px counts with.
    media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    // Fixed for every page, whatever language the page itself declares.
    language = "zh";
    culture = "CN";
}

void PageContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space) {
    if (!text) return;
    // The pointer handed over lasts only as long as the piece, so a callback must copy what it
    // wants to keep.
    forEachTextPiece(text, [&](const std::string& piece, bool blank) { (blank ? on_space : on_word)(piece.c_str()); });
}

// Gives null when the document was made with another kind of container, so callers must test the
// result.
PageContainer* pageContainerOf(litehtml::document& document) { return dynamic_cast<PageContainer*>(document.container()); }

}  // namespace ui
