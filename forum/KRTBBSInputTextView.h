#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controls/TextViewDelegate.h"
#include "platform/ui/core/View.h"
#include "platform/ui/photos/AlbumPickerController.h"
#include "ui/UIPlaceHolderTextView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fnd {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class TapGestureRecognizer;
class ViewController;
}  // namespace ui

// The reply bar at the bottom of a screen: a photo button, a text view that grows with its
// text (44 to 110 points), "发送", and a picture area under the row with up to five thumbnails,
// delete badges and an add tile. It follows the keyboard, shrinks the picked pictures once
// (at most 1000 points wide, JPEG quality 0.3) and hands the text and the pictures to the send
// block; it sends nothing itself and keeps both until its owner clears them (on acceptance).
// Typing needs a signed-in user, except in the feedback chat.
class KRTBBSInputTextView : public ui::View, public ui::TextViewDelegate, public ui::AlbumPickerDelegate {
public:
    using SendBlock = std::function<void(const std::string& text, const std::vector<gfx::Image>& images)>;
    using EditStateBlock = std::function<void(bool editing)>;

    static constexpr std::size_t kMaxPictures = 5;
    static constexpr double kRowMinHeight = 44;
    static constexpr double kRowMaxHeight = 110;
    static constexpr long kDimmingTag = 10086;
    static constexpr long kTextViewTag = 100;
    static constexpr long kFirstPictureTag = 100;
    static constexpr double kAreaAnimation = 0.1;
    static constexpr double kCompressAboveMegabytes = 0.3;
    static constexpr double kCompressedWidth = 1000;
    static constexpr double kCompressedQuality = 0.3;

    static std::shared_ptr<KRTBBSInputTextView> create(const gfx::Rect& frame);
    ~KRTBBSInputTextView() override;
    std::string className() const override { return "KRTBBSInputTextView"; }

    std::shared_ptr<ui::ViewController> vc() const { return vc_.lock(); }
    void setVc(const std::shared_ptr<ui::ViewController>& controller) { vc_ = controller; }
    void setSendBlock(SendBlock block) { sendBlock_ = std::move(block); }
    void setEditState(EditStateBlock block) { editState_ = std::move(block); }
    bool isEdit() const { return isEdit_; }
    // The keyboard's height in the superview while it is shown, 0 otherwise.
    double height() const { return keyboardHeight_; }

    // Observes the keyboard (again: earlier observers go first, so calls never add up).
    void addNotifition();
    void removeNotifition();
    void editText();
    // Moves the bar so that its bottom sits the keyboard's height above the superview's bottom.
    void resetInputTextFrame(double duration);
    // Forgets the pictures and closes an open picture area (a closed one stays closed).
    void clearImageViews();

    const std::shared_ptr<UIPlaceHolderTextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Button>& publishButton() const { return publishButton_; }
    const std::shared_ptr<ui::Button>& choiceButton() const { return choiceButton_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return publishButton_; }
    const std::shared_ptr<ui::Button>& pictureButton() const { return choiceButton_; }
    const std::vector<gfx::Image>& imageViewArray() const { return imageViewArray_; }
    const std::shared_ptr<ui::View>& inputBackground() const { return inputBackground_; }
    const std::shared_ptr<ui::View>& imageBackground() const { return imageBackground_; }
    const std::shared_ptr<ui::ImageView>& addImageView() const { return addImageView_; }
    // The thumbnails of the picture area, in order.
    std::vector<std::shared_ptr<ui::View>> thumbnails() const;

    // Actions.
    void choiceButtonClick();
    void publicButtonClick();
    void send() { publicButtonClick(); }
    void addImageTouchEvent();
    void imagePush(long tag);
    void imageDelete(long tag);
    void tapAction();
    void sortWithImageViews();
    // Appends the pictures (shrunk as picked ones are), as the picker's finish does.
    void addPictures(const std::vector<gfx::Image>& pictures);

    void layoutSubviews() override;

    // Text view.
    bool responds(ui::TextViewDelegate::Op) const override { return true; }
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    void textViewDidChange(ui::TextView& textView) override;

    // Picker.
    void albumPickerDidFinishPicking(ui::AlbumPickerController& picker,
                                     const std::vector<ui::PickedMediaInfo>& info) override;
    void albumPickerDidCancel(ui::AlbumPickerController& picker) override;

    // A picked picture made ready for sending: above 0.3 MB first narrowed to 1000 points
    // (never widened), then re-encoded as JPEG at quality 0.3.
    static gfx::Image compressedPicture(const gfx::Image& picture);

protected:
    friend class ui::View;
    KRTBBSInputTextView() = default;

private:
    void initSubView();
    void keyboardWillShow(const fnd::Notification& notification);
    void keyboardWillHide(const fnd::Notification& notification);
    double rowHeight() const;
    void setBarFrameAnimated(double height, double y);
    void closePictureArea();

    std::weak_ptr<ui::ViewController> vc_;
    SendBlock sendBlock_;
    EditStateBlock editState_;
    bool isEdit_ = false;
    double keyboardHeight_ = 0;
    std::vector<gfx::Image> imageViewArray_;
    std::shared_ptr<UIPlaceHolderTextView> textView_;
    std::shared_ptr<ui::Button> publishButton_;
    std::shared_ptr<ui::Button> choiceButton_;
    std::shared_ptr<ui::View> inputBackground_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::View> line2View_;
    std::shared_ptr<ui::View> imageBackground_;
    std::shared_ptr<ui::ImageView> addImageView_;
    std::shared_ptr<ui::TapGestureRecognizer> dimmingTap_;
};
