#pragma once

#include "comments/InputTextView.h"

// The input bar of the newer item pages and of the comment page: a more button (the page's
// pop-up menu) on the left, the text view and a round send button; Return sends.
class KRTInputTextView : public InputTextView {
public:
    static std::shared_ptr<KRTInputTextView> create(const gfx::Rect& frame = {}) {
        return make<KRTInputTextView>(frame);
    }
    std::string className() const override { return "KRTInputTextView"; }

    // Called when Return is typed (the text keeps no line break).
    void setPublishClick(std::function<void()> block) { publishClick_ = std::move(block); }

    std::shared_ptr<ui::Button> sendButton;
    std::shared_ptr<ui::Button> moreButton;

    bool responds(Op op) const override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& view, gfx::TextRange range,
                                                        const std::string& text) override;

protected:
    KRTInputTextView() = default;
    friend class ui::View;
    void buildParts(double width) override;
    std::string barColorKey() const override { return "NEIYE_CELL"; }
    void showServerInfo(const std::string& info) override;

private:
    std::function<void()> publishClick_;
};
