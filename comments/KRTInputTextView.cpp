/*
 * Lays out the input bar and turns Return into a send. The buttons and text view are created
 * together for a given width, and the text view's change callback passes Return to the page's
 * publish block instead of the text.
 */
#include "comments/KRTInputTextView.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextInputTypes.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Layer.h"
#include "ui/ToastExtensions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kButtonWidth = 44;

}  // namespace

void KRTInputTextView::buildParts(double width) {
    moreButton = ui::Button::create(gfx::Rect{0, kControlTop, kButtonWidth, kControlHeight});
    moreButton->setImage(gfx::ImageLibrary::shared().imageNamed("更多"), ui::ControlStates::Normal);
    moreButton->setContentMode(ui::ContentMode::ScaleAspectFit);
    moreButton->setBackgroundColor(gfx::Color::clear());
    moreButton->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleHeight);
    addSubview(moreButton);
    // Must come before the styling below, which uses textView. At width 375 the text gets 278
    // points after the 44-point button, and the send button starts at 327. Below 97 the width is
    // held at 0.
    addTextView(kButtonWidth, std::max(0.0, width - 97));
    const double roundCorner = std::floor(kControlHeight / 2);
    textView->layer()->setCornerRadius(roundCorner);
    textView->setClipsToBounds(true);
    textView->setReturnKeyType(ui::ReturnKeyType::Send);
    sendButton = ui::Button::create(gfx::Rect{width - 48, kControlTop, kButtonWidth, kControlHeight});
    styleSendButton(*sendButton, roundCorner);
    addSubview(sendButton);
}

// Announces the text-change callback overridden below; other operations are left to the base
// class.
bool KRTInputTextView::responds(Op op) const {
    return op == Op::ShouldChangeTextInRangeReplacementText || InputTextView::responds(op);
}

bool KRTInputTextView::textViewShouldChangeTextInRangeReplacementText(ui::TextView& /*view*/, gfx::TextRange /*range*/,
                                                                      const std::string& text) {
    // Only a replacement that is exactly one line break counts as Return.
    if (text != "\n") return true;
    // Calls a copy, so the block stays alive even if it replaces publishClick_ while running.
    if (const auto block = publishClick_) block();
    return false;
}

void KRTInputTextView::showServerInfo(const std::string& info) { showToast(info); }
