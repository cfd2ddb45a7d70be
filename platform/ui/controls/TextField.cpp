/*
 * Keeps the text, the selection and the editing flag of a one-line field, and derives its layout
 * and drawing from them. Typing, deleting and inserting all go through replaceCharactersInRange,
 * which asks the delegate and ends in textChanged; clearText asks its own question and ends there
 * too, while setText bypasses both. The editing flag changes only in becomeFirstResponder and
 * endEditing. Since it also decides which side views and clear button show, both ask for a new
 * layout. Delegate calls, actions and notifications can re-enter the field, so state is updated
 * before the outside is told of a change.
 */
#include "platform/ui/controls/TextField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/TextEditing.h"

#include <algorithm>
#include <any>

namespace ui {

namespace {

constexpr double kClearButtonSize = 19;
constexpr double kClearButtonMargin = 5;
const gfx::Color kPlaceholderColor = gfx::Color::white(0.7);
const gfx::Color kBorderColor = gfx::Color::white(0.8);

// Space kept on each side, so sizeThatFits counts it twice.
double horizontalInset(TextBorderStyle style) {
    switch (style) {
        case TextBorderStyle::None: return 0;
        case TextBorderStyle::Line:
        case TextBorderStyle::Bezel: return 2;
        case TextBorderStyle::RoundedRect: return 7;
    }
    return 0;
}

// Top and bottom together, unlike the inset above, so sizeThatFits adds it once.
double verticalPadding(TextBorderStyle style) {
    switch (style) {
        case TextBorderStyle::None: return 0;
        case TextBorderStyle::Line:
        case TextBorderStyle::Bezel: return 4;
        case TextBorderStyle::RoundedRect: return 10;
    }
    return 0;
}

// A grey disc with a white cross, the clear button's picture.
gfx::Image clearButtonImage() {
    gfx::DrawingContext context({kClearButtonSize, kClearButtonSize}, 2, false);
    context.setFillColor(gfx::Color::white(0.7));
    context.fillEllipse({0, 0, kClearButtonSize, kClearButtonSize});
    context.setStrokeColor(gfx::Color::white());
    context.setLineWidth(1.5);
    context.strokeLine({6, 6}, {13, 13});
    context.strokeLine({13, 6}, {6, 13});
    return context.makeImage();
}

// Draws one line of `text` vertically centred in `rect`.
void drawLine(gfx::DrawingContext& context, const gfx::AttributedString& text, const gfx::Font& font,
              const gfx::Color& color, const gfx::Rect& rect, gfx::TextAlignment alignment) {
    if (text.empty()) return;
    // The measured height places the line: 21 points of text in a rectangle from 0 to 31 start at
    // y = 5.
    const double height = gfx::TextMeasurer::current()->measure(text, font).size.height;
    context.drawText(text, font, color, {rect.minX(), rect.midY() - height / 2, rect.width(), height}, alignment,
                     gfx::LineBreakMode::Clip, 1);
}

}  // namespace

void TextField::initWithFrame(const gfx::Rect& frame) {
    Control::initWithFrame(frame);
    clearButton_ = Button::create(ButtonType::Custom);
    clearButton_->setImage(clearButtonImage(), ControlStates::Normal);
    clearButton_->setHidden(true);
    // The field owns the button and the button keeps this action, so capturing a strong pointer
    // would form a cycle and neither would be freed.
    std::weak_ptr<TextField> weak = sharedAs<TextField>();
    clearButton_->addTarget(weak, std::function<void()>([weak] {
                                if (auto self = weak.lock()) self->clearText();
                            }),
                            ControlEvent::TouchUpInside);
    addSubview(clearButton_);
    setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

// ---- Properties ----

void TextField::setText(std::string text) {
    text_ = std::move(text);
    // The old selection may lie beyond the new text, so the insertion point moves to its end.
    // Layout is needed as well as drawing because the clear button depends on whether there is
    // text.
    selection_ = {utf16Length(text_), 0};
    setNeedsDisplay();
    setNeedsLayout();
}

void TextField::setPlaceholder(std::optional<std::string> placeholder) {
    placeholder_ = std::move(placeholder);
    attributedPlaceholder_.reset();
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<gfx::AttributedString> placeholder) {
    // The plain copy must be taken before the move below empties the argument. sizeThatFits
    // measures this copy, while drawing prefers the attributed one.
    placeholder_ = placeholder ? std::optional<std::string>(placeholder->string()) : std::nullopt;
    attributedPlaceholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(const gfx::Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
    setNeedsLayout();
}

void TextField::setBackground(gfx::Image image) {
    background_ = std::move(image);
    setNeedsDisplay();
}

void TextField::setDisabledBackground(gfx::Image image) {
    disabledBackground_ = std::move(image);
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    setNeedsLayout();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    // The old view has to leave the hierarchy before its pointer is replaced, or it would stay as
    // a subview that layout no longer reaches. Passing null just removes it.
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    setNeedsLayout();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setSecureTextEntry(bool on) {
    secure_ = on;
    setNeedsDisplay();
}

void TextField::setSelectedRange(gfx::TextRange range) {
    const std::size_t length = utf16Length(text_);
    // Out-of-range values are clamped, not refused: in a text of length 5, {3, 10} becomes {3, 2}
    // and {9, 1} becomes {5, 0}.
    const std::size_t location = std::min(range.location, length);
    selection_ = {location, std::min(range.length, length - location)};
}

// ---- Editing ----

void TextField::post(const char* name) {
    // Observers must cast the std::any to exactly std::shared_ptr<TextField>, also when the field
    // is of a derived class.
    fnd::Notification notification{name, this, std::any(sharedAs<TextField>()), nullptr};
    fnd::NotificationCenter::defaultCenter().post(std::move(notification));
}

bool TextField::becomeFirstResponder() {
    // Asking again while already editing succeeds without repeating the delegate calls, the event
    // or the notification.
    if (editing_ && isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window()) return false;
    // A callback may drop the last outside reference to the field; this one keeps it alive until
    // the method returns.
    const auto keepAlive = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    auto& keyboard = Keyboard::shared();
    // Taking over can make another input end its editing, which calls hide() on the same keyboard.
    // The handover brackets that moment, and it is closed before the result is checked so that a
    // failure cannot leave it open.
    keyboard.beginHandover();
    const bool became = Control::becomeFirstResponder();
    keyboard.endHandover();
    if (!became) return false;
    // Set before the callbacks, so that they already see isEditing() as true and can edit the text
    // through the typing methods.
    editing_ = true;
    if (clearsOnBeginEditing_) setText("");
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    post(kTextFieldTextDidBeginEditingNotification);
    // The delegate, an action or an observer may have ended editing again by now, and the keyboard
    // must then stay down.
    if (isFirstResponder()) keyboard.show();
    setNeedsLayout();
    setNeedsDisplay();
    return true;
}

bool TextField::resignFirstResponder() {
    // With no editing to end, the delegate is not asked and no end event is sent.
    if (!editing_) return Control::resignFirstResponder();
    const auto keepAlive = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    endEditing(false);
    return true;
}

// Ends editing without asking; resignFirstResponder asks beforehand, and leaving the window skips
// the question. The flag is cleared before the callbacks, so a nested resignFirstResponder takes
// the plain path and does not announce the end twice.
void TextField::endEditing(bool /*forced*/) {
    Control::resignFirstResponder();
    editing_ = false;
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    post(kTextFieldTextDidEndEditingNotification);
    Keyboard::shared().hide();
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::willMoveToWindow(const std::shared_ptr<Window>& newWindow) {
    // Leaving the window ends editing whatever the delegate says.
    if (!newWindow && editing_) endEditing(true);
}

// Call only after text_ and selection_ both hold their new values, since handlers read them at
// once. Layout is requested because the clear button comes and goes with the text.
void TextField::textChanged() {
    setNeedsDisplay();
    setNeedsLayout();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    post(kTextFieldTextDidChangeNotification);
}

bool TextField::replaceCharactersInRange(gfx::TextRange range, const std::string& replacement) {
    if (!editing_) return false;
    // This first result only proves the range valid, so that the delegate is never asked about a
    // bad one; it is computed afresh after the answer.
    auto changed = replacingUtf16Range(text_, range, replacement);
    if (!changed) return false;
    const auto keepAlive = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldChangeCharactersInRangeReplacementString(*this, range, replacement)) {
        return false;
    }
    // The delegate may have changed the text itself: apply the edit to the text as it is now.
    changed = replacingUtf16Range(text_, range, replacement);
    // A delegate that shortened the text can leave the range outside it, and the edit is then
    // dropped.
    if (!changed) return false;
    text_ = std::move(*changed);
    // The insertion point lands after the new text: replacing {1, 3} of "hello" with "ipp" gives
    // "hippo" and location 4.
    selection_ = {range.location + utf16Length(replacement), 0};
    textChanged();
    return true;
}

bool TextField::insertText(const std::string& text) { return replaceCharactersInRange(selection_, text); }

bool TextField::typeText(const std::string& text) {
    bool all = true;
    // insertText stands before && so that it runs even after a refusal. If the delegate rejects
    // digits, typing "a1b" inserts "a" and "b" and returns false.
    for (const auto& character : characters(text)) all = insertText(character) && all;
    return all;
}

bool TextField::deleteBackward() {
    if (!editing_) return false;
    if (selection_.length > 0) return replaceCharactersInRange(selection_, "");
    if (selection_.location == 0) return false;
    // Cutting the text at the insertion point makes the character to delete the last one of the
    // prefix, and its range holds for the full text because both start at 0. In "a😀b" with
    // location 3 the prefix is "a😀", the range {1, 2}, and "ab" remains.
    const auto before = replacingUtf16Range(text_, {selection_.location, utf16Length(text_) - selection_.location}, "");
    const gfx::TextRange last = lastCharacterRange(before.value_or(""));
    return replaceCharactersInRange(last, "");
}

bool TextField::pressReturn() {
    if (!editing_) return false;
    if (enablesReturnKeyAutomatically_ && text_.empty()) return false;
    const auto keepAlive = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldReturn(*this)) return false;
    // Read before sending, because an action may add or remove targets while it runs.
    const bool resigns = hasActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    // An action may already have ended editing. The delegate can still refuse to end it here, and
    // the method returns true all the same.
    if (resigns && editing_) resignFirstResponder();
    return true;
}

// Works without editing too, as the button can be visible then. The delegate is asked even when
// the text is empty, but in that case no change is announced.
bool TextField::clearText() {
    const auto keepAlive = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    if (text_.empty()) return true;
    text_.clear();
    selection_ = {0, 0};
    textChanged();
    return true;
}

// ---- Layout and drawing ----

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
        case TextFieldViewMode::Always: return true;
    }
    return false;
}

bool TextField::showsClearButton() const { return !text_.empty() && shows(clearButtonMode_); }

gfx::Rect TextField::borderRectForBounds(const gfx::Rect& bounds) const { return bounds; }

gfx::Rect TextField::leftViewRectForBounds(const gfx::Rect& bounds) const {
    if (!leftView_) return {};
    // The view's own size is kept and only its position is set, so a side view must be given its
    // size before it is handed over.
    const gfx::Size size = leftView_->frame().size;
    return {bounds.minX(), bounds.midY() - size.height / 2, size.width, size.height};
}

gfx::Rect TextField::rightViewRectForBounds(const gfx::Rect& bounds) const {
    if (!rightView_) return {};
    const gfx::Size size = rightView_->frame().size;
    return {bounds.maxX() - size.width, bounds.midY() - size.height / 2, size.width, size.height};
}

gfx::Rect TextField::clearButtonRectForBounds(const gfx::Rect& bounds) const {
    // In bounds 200 wide the button starts at 200 - 5 - 19 = 176. A visible right view 30 wide
    // moves it to 170 - 19 = 151, with no margin between the two.
    const double right = rightView_ && shows(rightViewMode_) ? rightViewRectForBounds(bounds).minX()
                                                             : bounds.maxX() - kClearButtonMargin;
    return {right - kClearButtonSize, bounds.midY() - kClearButtonSize / 2, kClearButtonSize, kClearButtonSize};
}

// Starts from the border inset and lets each visible accessory push its edge further in, never
// out. With a rounded border, 200 points of width and the clear button showing, the text runs from
// 7 to min(193, 176) = 176. The rectangles come from the virtual methods, so overriding one of
// those also moves the text.
gfx::Rect TextField::textRectForBounds(const gfx::Rect& bounds) const {
    const double inset = horizontalInset(borderStyle_);
    double left = bounds.minX() + inset;
    double right = bounds.maxX() - inset;
    if (leftView_ && shows(leftViewMode_)) left = std::max(left, leftViewRectForBounds(bounds).maxX());
    if (rightView_ && shows(rightViewMode_)) right = std::min(right, rightViewRectForBounds(bounds).minX());
    if (showsClearButton()) right = std::min(right, clearButtonRectForBounds(bounds).minX());
    // Accessories wider than the field would make the width negative; it stops at 0.
    return {left, bounds.minY(), std::max(0.0, right - left), bounds.height()};
}

gfx::Rect TextField::placeholderRectForBounds(const gfx::Rect& bounds) const { return textRectForBounds(bounds); }

gfx::Rect TextField::editingRectForBounds(const gfx::Rect& bounds) const { return textRectForBounds(bounds); }

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    const gfx::Rect b = bounds();
    if (leftView_) {
        // Hidden views get their frames as well, so only the hidden flag depends on the mode.
        leftView_->setFrame(leftViewRectForBounds(b));
        leftView_->setHidden(!shows(leftViewMode_));
    }
    if (rightView_) {
        rightView_->setFrame(rightViewRectForBounds(b));
        rightView_->setHidden(!shows(rightViewMode_));
    }
    clearButton_->setFrame(clearButtonRectForBounds(b));
    clearButton_->setHidden(!showsClearButton());
}

void TextField::drawTextInRect(gfx::DrawingContext& context, const gfx::Rect& rect) {
    const gfx::Color color = isEnabled() ? textColor_ : textColor_.withAlpha(textColor_.a * 0.5);
    // Only the drawn string is masked; text_ keeps the real characters, and sizeThatFits measures
    // the same bullets so that size and drawing agree.
    drawLine(context, gfx::AttributedString(secure_ ? bullets(text_) : text_), font_, color, rect, alignment_);
}

void TextField::drawPlaceholderInRect(gfx::DrawingContext& context, const gfx::Rect& rect) {
    const gfx::AttributedString text = attributedPlaceholder_ ? *attributedPlaceholder_
                                                              : gfx::AttributedString(placeholder_.value_or(""));
    drawLine(context, text, font_, kPlaceholderColor, rect, alignment_);
}

void TextField::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    const gfx::Rect border = borderRectForBounds(bounds());
    // Without a disabled picture, a disabled field falls back to the normal background. Either
    // picture replaces the border style's drawing entirely.
    const gfx::Image& picture = !isEnabled() && !disabledBackground_.isNull() ? disabledBackground_ : background_;
    if (!picture.isNull()) {
        context.drawImage(picture, border);
    } else {
        switch (borderStyle_) {
            case TextBorderStyle::None: break;
            case TextBorderStyle::Line:
                context.setStrokeColor(gfx::Color::black());
                context.setLineWidth(1);
                // Inset by half the line width, so the whole stroke falls inside the border
                // rectangle.
                context.strokeRect(border.insetBy(0.5, 0.5));
                break;
            case TextBorderStyle::Bezel:
                context.setStrokeColor(gfx::Color::gray());
                context.setLineWidth(1);
                context.strokeRect(border.insetBy(0.5, 0.5));
                break;
            case TextBorderStyle::RoundedRect:
                context.setFillColor(gfx::Color::white());
                context.fillRoundedRect(border, 5);
                context.setStrokeColor(kBorderColor);
                context.setLineWidth(0.5);
                context.strokeRoundedRect(border.insetBy(0.25, 0.25), 5);
                break;
        }
    }
    // Depends on the text alone, so the placeholder stays during editing until the first character
    // arrives.
    if (text_.empty()) {
        drawPlaceholderInRect(context, placeholderRectForBounds(bounds()));
    } else {
        drawTextInRect(context, editing_ ? editingRectForBounds(bounds()) : textRectForBounds(bounds()));
    }
}

gfx::Size TextField::sizeThatFits(gfx::Size) const {
    const auto measurer = gfx::TextMeasurer::current();
    const std::string sample = text_.empty() ? placeholder_.value_or("") : (secure_ ? bullets(text_) : text_);
    // With nothing to measure, "M" supplies the height of a line while the width counts as 0. An
    // empty rounded field without side views is thus 14 wide and one line plus 10 high.
    const auto measured = measurer->measure(sample.empty() ? std::string("M") : sample, font_);
    double width = sample.empty() ? 0 : measured.size.width;
    width += 2 * horizontalInset(borderStyle_);
    if (leftView_ && shows(leftViewMode_)) width += leftView_->frame().width();
    if (rightView_ && shows(rightViewMode_)) width += rightView_->frame().width();
    return {width, measured.size.height + verticalPadding(borderStyle_)};
}

void TextField::endTrackingWithTouch(Touch* touch, const Event*) {
    // Without a touch there is no lift to judge, and a tap during editing must not begin it again.
    if (!touch || editing_) return;
    if (isInsideForTracking(touch->locationInView(this))) becomeFirstResponder();
}

}  // namespace ui
