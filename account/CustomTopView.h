#pragma once

#include "platform/ui/core/View.h"

#include <memory>

namespace ui {
class Button;
class Label;
}  // namespace ui

class CustomTopViewDelegate {
public:
    enum class Op { DidSelectBackButton };
    virtual ~CustomTopViewDelegate() = default;
    virtual bool responds(Op) const { return true; }
    virtual void didSelectBackButton() {}
};

// The city picker's 64-point top bar: a close button on the left, the centred title
// "选择城市" and a hairline along the bottom. The close button tells the delegate (held weakly).
class CustomTopView : public ui::View {
public:
    static constexpr double kHeight = 64;

    static std::shared_ptr<CustomTopView> create(const gfx::Rect& frame = {}) { return make<CustomTopView>(frame); }

    std::shared_ptr<CustomTopViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CustomTopViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The close button's action.
    void click();

    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void layoutSubviews() override;

protected:
    friend class ui::View;
    CustomTopView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::weak_ptr<CustomTopViewDelegate> delegate_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> line_;
};
