#include "comments/KRTInputTextView.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextView.h"

#include <algorithm>

namespace {

constexpr double kSendButtonWidth = 50;
constexpr double kMoreButtonSide = 44;
constexpr double kTextLeft = 8;

}  // namespace

void KRTInputTextView::buildParts(double width) {
    addTextView(kTextLeft, std::max(0.0, width - kTextLeft - kSendButtonWidth - kMoreButtonSide));
    sendButton = ui::Button::create(gfx::Rect{width - kSendButtonWidth - kMoreButtonSide, 0, kSendButtonWidth, kBarHeight});
    sendButton->setTitle("发送", ui::ControlStates::Normal);
    moreButton = ui::Button::create(gfx::Rect{width - kMoreButtonSide, 0, kMoreButtonSide, kBarHeight});
    moreButton->setImage(gfx::ImageLibrary::shared().imageNamed("neiyemenuDown"), ui::ControlStates::Normal);
    addSubview(sendButton);
    addSubview(moreButton);
}

bool KRTInputTextView::responds(Op op) const {
    return op == Op::ShouldChangeTextInRangeReplacementText || InputTextView::responds(op);
}

bool KRTInputTextView::textViewShouldChangeTextInRangeReplacementText(ui::TextView& /*view*/, gfx::TextRange /*range*/,
                                                                      const std::string& text) {
    if (text != "\n") return true;
    if (const auto block = publishClick_) block();
    return false;
}
