/*
 * Keeps a hint label in step with the text of a multi-line input. Drawing creates the label when
 * first needed and reveals it while the text is empty. From then on a text-change notification or
 * a setText call ends in textChanged, which finds the label by its tag and switches its alpha, so
 * before that first draw there is nothing to update.
 */
#include "ui/UIPlaceHolderTextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/Label.h"

UIPlaceHolderTextView::~UIPlaceHolderTextView() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void UIPlaceHolderTextView::initWithFrame(const gfx::Rect& frame) {
    ui::TextView::initWithFrame(frame);
    placeholder.clear();
    placeholderColor = gfx::Color::lightGray();
    observeTextChanges();
}

void UIPlaceHolderTextView::awakeFromNib() {
    // Keeps a hint or colour that was already given; observing starts only once.
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    observeTextChanges();
}

void UIPlaceHolderTextView::observeTextChanges() {
    // The callback holds the view weakly, so the registration does not keep it alive; the
    // destructor removes the registration under the same this key.
    const std::weak_ptr<UIPlaceHolderTextView> weak = sharedAs<UIPlaceHolderTextView>();
    fnd::NotificationCenter::defaultCenter().addObserver(this, ui::kTextViewTextDidChangeNotification,
                                                         [weak](const fnd::Notification& note) {
                                                             if (const auto self = weak.lock()) self->textChanged(note);
                                                         });
}

void UIPlaceHolderTextView::textChanged(const fnd::Notification& /*notification*/) {
    if (placeholder.empty()) return;
    if (const auto hint = viewWithTag(kPlaceholderTag)) hint->setAlpha(text().empty() ? 1 : 0);
}

void UIPlaceHolderTextView::setText(std::string text) {
    ui::TextView::setText(std::move(text));
    // textChanged ignores its argument, so a blank notification is enough.
    textChanged(fnd::Notification{});
}

void UIPlaceHolderTextView::draw(gfx::DrawingContext& context, const gfx::Rect& rect) {
    if (!placeholder.empty()) {
        if (!placeHolderLabel) {
            const gfx::Size size = bounds().size;
            placeHolderLabel = ui::Label::create({8, 0, size.width - 16, size.height});
            placeHolderLabel->setLineBreakMode(gfx::LineBreakMode::WordWrap);
            placeHolderLabel->setNumberOfLines(0);
            placeHolderLabel->setFont(font());
            placeHolderLabel->setBackgroundColor(gfx::Color::clear());
            placeHolderLabel->setTextColor(placeholderColor);
            // Starts hidden, so a label created while text is present stays invisible; the check
            // after this block reveals it.
            placeHolderLabel->setAlpha(0);
            placeHolderLabel->setTag(kPlaceholderTag);
            addSubview(placeHolderLabel);
        }
        placeHolderLabel->setText(placeholder);
        sendSubviewToBack(placeHolderLabel);
    }
    // placeHolderLabel is set here, because a non-empty placeholder made the block above create
    // it.
    if (text().empty() && !placeholder.empty()) placeHolderLabel->setAlpha(1);
    ui::TextView::draw(context, rect);
}
