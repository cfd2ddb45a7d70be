#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class TextView;
class ViewController;
}  // namespace ui

// The forum's reply bar: a text view, a picture button and "发送", which hands the send block
// the typed text and the picked pictures, then forgets the pictures.
// (Least form: the picture button picks nothing yet, so the list is always empty.)
class KRTBBSInputTextView : public ui::View {
public:
    using SendBlock = std::function<void(const std::string& text, const std::vector<gfx::Image>& images)>;

    static std::shared_ptr<KRTBBSInputTextView> create(const gfx::Rect& frame);
    ~KRTBBSInputTextView() override;

    void setVc(const std::shared_ptr<ui::ViewController>& controller) { vc_ = controller; }
    // Lets the bar follow the keyboard (no on-screen keyboard here: only remembered).
    void addNotifition() { followsKeyboard_ = true; }
    bool followsKeyboard() const { return followsKeyboard_; }
    void setSendBlock(SendBlock block) { sendBlock_ = std::move(block); }
    // Told true when editing of the text view begins and false when it ends.
    void setEditState(std::function<void(bool editing)> block);
    // Back to the bottom of the superview over `duration` seconds (no keyboard here: its height is 0).
    void resetInputTextFrame(double duration);
    // Forgets the picked pictures.
    void clearImageViews() { pickedImages_.clear(); }

    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Button>& pictureButton() const { return pictureButton_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }

    void send();

protected:
    friend class ui::View;
    KRTBBSInputTextView() = default;

private:
    void build();

    std::weak_ptr<ui::ViewController> vc_;
    SendBlock sendBlock_;
    std::function<void(bool editing)> editState_;
    bool followsKeyboard_ = false;
    std::vector<gfx::Image> pickedImages_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Button> pictureButton_;
    std::shared_ptr<ui::Button> sendButton_;
};
