/*
 * Keeps an editable, word-wrapped text with its UTF-16 selection, runs its editing session and
 * draws it. A session opens in becomeFirstResponder once the delegate and the base View agree, and
 * closes in endEditing, reached through resignFirstResponder or by leaving the window. The typing
 * calls change the text through replaceTextInRange, which refuses unless editing_ is set, so they
 * need an open session. Delegate and notification callbacks can call back into the view, so state
 * is stored before the "did" calls go out. Measuring and drawing share textWidth and textHeight,
 * which keeps the two in step.
 */
#include "platform/ui/controls/TextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/TextEditing.h"

#include <algorithm>
#include <any>
#include <cmath>

namespace ui {

namespace {

// The comparison is strict: a move of (6, 8), exactly 10 points, is still a tap, while (8, 8),
// about 11.3, is not.
constexpr double kTapSlop = 10;

}  // namespace

void TextView::setText(std::string text) {
    text_ = std::move(text);
    // The caret goes behind the last character, counted in UTF-16 code units rather than in the
    // bytes of the std::string.
    selection_ = {utf16Length(text_), 0};
    setNeedsDisplay();
}

void TextView::setFont(const gfx::Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextView::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable && editing_) resignFirstResponder();
}

void TextView::setTextContainerInset(const gfx::EdgeInsets& insets) {
    textContainerInset_ = insets;
    setNeedsDisplay();
}

void TextView::setContentOffset(gfx::Point offset) {
    contentOffset_ = offset;
    setNeedsDisplay();
}

void TextView::setSelectedRange(gfx::TextRange range) {
    // Clamps the location first and then the length to what remains: with 5 units of text, {3, 10}
    // becomes {3, 2} and {9, 1} becomes the caret {5, 0}.
    const std::size_t length = utf16Length(text_);
    const std::size_t location = std::min(range.location, length);
    selection_ = {location, std::min(range.length, length - location)};
    if (auto d = delegate(); d && editing_) d->textViewDidChangeSelection(*this);
}

double TextView::textWidth(double boundsWidth) const {
    return std::max(0.0, boundsWidth - textContainerInset_.left - textContainerInset_.right - 2 * kLineFragmentPadding);
}

double TextView::textHeight(double boundsWidth) const {
    const auto measurer = gfx::TextMeasurer::current();
    // One line's height is the minimum, so an empty text still has room for its caret. The width
    // passed on for wrapping is never zero; 1 stands in when the insets use up the bounds.
    const double oneLine = measurer->measure("M", font_).size.height;
    const double width = textWidth(boundsWidth);
    const double height =
        text_.empty() ? 0 : measurer->measure(text_, font_, width > 0 ? width : 1, gfx::LineBreakMode::WordWrap).size.height;
    // A text ending in a line break shows the caret on a new, empty line.
    const double trailingLine = !text_.empty() && text_.back() == '\n' ? oneLine : 0;
    return std::max(oneLine, height + trailingLine);
}

gfx::Size TextView::contentSize() const {
    const double width = bounds().width();
    return {width, std::ceil(textHeight(width) + textContainerInset_.top + textContainerInset_.bottom)};
}

gfx::Size TextView::sizeThatFits(gfx::Size size) const {
    // Only the proposed width counts; the proposed height is ignored, and a width of zero or less
    // falls back to the current bounds.
    const double width = size.width > 0 ? size.width : bounds().width();
    return {width, std::ceil(textHeight(width) + textContainerInset_.top + textContainerInset_.bottom)};
}

// ---- Editing ----

void TextView::post(const char* name) {
    fnd::Notification notification{name, this, std::any(sharedAs<TextView>()), nullptr};
    fnd::NotificationCenter::defaultCenter().post(std::move(notification));
}

bool TextView::becomeFirstResponder() {
    if (editing_ && isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    // Holds the view through the callbacks below, which may drop the last outside reference to it.
    const auto keepAlive = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    auto& keyboard = Keyboard::shared();
    // Another text view that loses first responder status during this call hides the keyboard from
    // its endEditing; the handover brackets that moment, and must be closed on failure too.
    keyboard.beginHandover();
    const bool became = View::becomeFirstResponder();
    keyboard.endHandover();
    if (!became) return false;
    editing_ = true;
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
    post(kTextViewTextDidBeginEditingNotification);
    // The delegate or an observer may have resigned the view again just above, in which case the
    // keyboard must not be shown.
    if (isFirstResponder()) keyboard.show();
    return true;
}

bool TextView::resignFirstResponder() {
    if (!editing_) return View::resignFirstResponder();
    const auto keepAlive = weak_from_this().lock();
    // A refusal returns before anything has changed, so the session simply goes on.
    if (auto d = delegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    endEditing();
    return true;
}

// Closes the session without asking for consent. editing_ is cleared before the delegate and
// observers hear of it, so they see isEditing() as false.
void TextView::endEditing() {
    View::resignFirstResponder();
    editing_ = false;
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
    post(kTextViewTextDidEndEditingNotification);
    Keyboard::shared().hide();
}

void TextView::willMoveToWindow(const std::shared_ptr<Window>& newWindow) {
    // A view leaving its window cannot stay in editing, so textViewShouldEndEditing is not
    // consulted here.
    if (!newWindow && editing_) endEditing();
}

bool TextView::replaceTextInRange(gfx::TextRange range, const std::string& replacement) {
    // A trial replacement whose result is thrown away: it keeps a range that does not fit the text
    // from reaching the delegate.
    if (!editing_ || !replacingUtf16Range(text_, range, replacement)) return false;
    const auto keepAlive = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textViewShouldChangeTextInRangeReplacementText(*this, range, replacement)) {
        return false;
    }
    // Computed afresh because the delegate may have altered the text or ended editing while it was
    // being asked.
    auto changed = replacingUtf16Range(text_, range, replacement);
    if (!changed || !editing_) return false;
    text_ = std::move(*changed);
    // The caret lands behind the inserted text: replacing {2, 3} with "ab" puts it at 4.
    selection_ = {range.location + utf16Length(replacement), 0};
    setNeedsDisplay();
    // The delegate is looked up for each call, since the previous callback may have replaced or
    // released it.
    if (auto d = delegate()) d->textViewDidChangeSelection(*this);
    if (auto d = delegate()) d->textViewDidChange(*this);
    post(kTextViewTextDidChangeNotification);
    return true;
}

bool TextView::insertText(const std::string& text) { return replaceTextInRange(selection_, text); }

bool TextView::typeText(const std::string& text) {
    bool all = true;
    // insertText stands before the && so that a refused character does not stop the later ones
    // from being tried.
    for (const auto& character : characters(text)) all = insertText(character) && all;
    return all;
}

bool TextView::deleteBackward() {
    if (!editing_) return false;
    if (selection_.length > 0) return replaceTextInRange(selection_, "");
    if (selection_.location == 0) return false;
    // Cuts the text off at the caret to find the character before it. The prefix starts at 0, so
    // its ranges hold in the full text as well: in "abcd" with the caret at 3, {3, 1} is cut and
    // {2, 1} is deleted.
    const auto before = replacingUtf16Range(text_, {selection_.location, utf16Length(text_) - selection_.location}, "");
    return replaceTextInRange(lastCharacterRange(before.value_or("")), "");
}

bool TextView::pressReturn() {
    if (enablesReturnKeyAutomatically_ && text_.empty()) return false;
    return insertText("\n");
}

// ---- Touches ----

void TextView::touchesBegan(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    touchStart_ = touches.front()->locationInView(this);
    touchIsTap_ = true;
}

void TextView::touchesMoved(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    const gfx::Point p = touches.front()->locationInView(this);
    if (std::hypot(p.x - touchStart_.x, p.y - touchStart_.y) > kTapSlop) touchIsTap_ = false;
}

void TextView::touchesEnded(const TouchSet&, const Event&) {
    if (touchIsTap_ && editable_ && !editing_) becomeFirstResponder();
    touchIsTap_ = false;
}

void TextView::touchesCancelled(const TouchSet&, const Event&) { touchIsTap_ = false; }

// ---- Drawing ----

void TextView::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    if (text_.empty()) return;
    const gfx::Rect b = bounds();
    const double width = textWidth(b.width());
    // The content offset is subtracted, so scrolling down moves the text up: a top inset of 8 and
    // an offset of 20 start it 12 points above the bounds. The clip below cuts off what sticks
    // out.
    const gfx::Rect area{b.minX() + textContainerInset_.left + kLineFragmentPadding - contentOffset_.x,
                         b.minY() + textContainerInset_.top - contentOffset_.y, width, textHeight(b.width())};
    context.save();
    context.clipToRect(b);
    context.drawText(text_, font_, textColor_, area, alignment_, gfx::LineBreakMode::WordWrap, 0);
    context.restore();
}

}  // namespace ui
