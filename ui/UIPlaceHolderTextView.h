/*
 * Declares a text input whose hint lives in a separate label, created lazily while drawing, so a
 * new placeholder takes effect only at the next draw.
 */
#pragma once

#include "platform/ui/controls/TextView.h"

#include <memory>
#include <string>

namespace fnd {
struct Notification;
}
namespace ui {
class Label;
}

// A multi-line text input that shows a grey hint (the subview tagged 999) while it is empty.
class UIPlaceHolderTextView : public ui::TextView {
public:
    static constexpr long kPlaceholderTag = 999;

    static std::shared_ptr<UIPlaceHolderTextView> create(const gfx::Rect& frame = {}) {
        return make<UIPlaceHolderTextView>(frame);
    }
    ~UIPlaceHolderTextView() override;

    void awakeFromNib();
    void textChanged(const fnd::Notification& notification);
    void setText(std::string text);
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

    std::string placeholder;
    // Read when draw creates the label, so set it before the first draw that has a hint.
    gfx::Color placeholderColor = gfx::Color::lightGray();
    // Null until a draw with a non-empty placeholder.
    std::shared_ptr<ui::Label> placeHolderLabel;

protected:
    friend class ui::View;
    UIPlaceHolderTextView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void observeTextChanges();
    void showHintIfEmpty();
};
