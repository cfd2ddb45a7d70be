/*
 * Builds the reply bar, sizes it to its text and its picture area, and keeps it at the bottom of
 * its superview, above the keyboard when that is shown. The height of the input row lives in the
 * frame of inputBackground_: text changes write it there, and layout and the picture code read it
 * back. Whether the picture area is open is likewise held only in its hidden flag. Pictures arrive
 * through the picker, are shrunk in addPictures and stay in imageViewArray_, from which the tiles
 * are laid out again after each change. Handlers hold the bar weakly, because its own subviews
 * keep them alive.
 */
#include "forum/KRTBBSInputTextView.h"

#include "forum/BBSPictureGrid.h"

#include "PictureChannel/FullPhotoViewController.h"
#include "account/UserLoginViewController.h"
#include "core/AppConfig.h"
#include "core/ImageExtensions.h"
#include "net/QVAccount.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/BaseScreenLinks.h"
#include "ui/ToastExtensions.h"
#include "ui/UIPlaceHolderTextView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kFeedbackChatClass = "QVFeedbackChatViewController";
constexpr double kBarAreaHeight = 80;
// The closed bar is one hairline taller than its row, so a 44 point row gives a bar of 44.5.
constexpr double kBarHairline = 0.5;

gfx::Color barGrey(int level) { return gfx::Color::rgb255(level, level, level); }

std::shared_ptr<ui::View> hairline(const gfx::Rect& frame) {
    auto line = ui::View::create(frame);
    line->setBackgroundColor(barGrey(198));
    return line;
}

}  // namespace

std::shared_ptr<KRTBBSInputTextView> KRTBBSInputTextView::create(const gfx::Rect& frame) {
    // Construction has two steps because initSubView hands out shared and weak references to the
    // bar, which need an owning pointer to exist first.
    auto bar = make<KRTBBSInputTextView>(frame);
    bar->initSubView();
    return bar;
}

KRTBBSInputTextView::~KRTBBSInputTextView() {
    // Observers are registered under the raw this pointer, so they have to go before the object
    // does. The removal uses only this and no shared reference, which could no longer be obtained
    // in a destructor.
    removeNotifition();
    editState_ = nullptr;
}

void KRTBBSInputTextView::initSubView() {
    const double width = bounds().size.width;
    // A strong reference in the handlers below would form a cycle from bar to button to handler to
    // bar, and the bar would never be destroyed.
    const std::weak_ptr<KRTBBSInputTextView> weak = sharedAs<KRTBBSInputTextView>();

    inputBackground_ = ui::View::create({0, 0, width, kRowMinHeight});
    ui::bindBackgroundColor(inputBackground_, "NEIYE_CELL");
    addSubview(inputBackground_);
    topLine_ = hairline({0, 0, width, kBarHairline});
    inputBackground_->addSubview(topLine_);
    line2View_ = hairline({0, kRowMinHeight, width, kBarHairline});
    inputBackground_->addSubview(line2View_);

    choiceButton_ = ui::Button::create(gfx::Rect{5, 3, 38, 38});
    choiceButton_->setBackgroundColor(gfx::Color::clear());
    choiceButton_->setImage(gfx::ImageLibrary::shared().imageNamed("choice_pic_icon"), ui::ControlStates::Normal);
    choiceButton_->setContentMode(ui::ContentMode::ScaleAspectFill);
    choiceButton_->addTarget(
        weak, [weak] { if (const auto self = weak.lock()) self->choiceButtonClick(); }, ui::ControlEvent::TouchUpInside);
    inputBackground_->addSubview(choiceButton_);

    // The 93 points are the 49 to the left of the text plus the 44 of the send button. At a width
    // of 320 the text view is 227 wide and ends at 276, where the button begins.
    textView_ = UIPlaceHolderTextView::create({49, 3, width - 93, 38});
    textView_->setTag(kTextViewTag);
    ui::bindBackgroundColor(textView_, "TABBAR");
    ui::bindTextColor(textView_, "TEXT");
    textView_->setFont(AppConfig::fontCustomWithSize(13));
    textView_->placeholder = "请输入回复内容";
    textView_->placeholderColor = barGrey(155);
    auto hint = ui::Label::create({8, 0, width - 93 - 16, 38});
    hint->setTag(UIPlaceHolderTextView::kPlaceholderTag);
    hint->setFont(AppConfig::sharedManager().fontNormalSystem());
    hint->setTextColor(barGrey(155));
    hint->setBackgroundColor(gfx::Color::clear());
    hint->setText(textView_->placeholder);
    // layoutSubviews resizes the text view but never touches this label, so the mask is what lets
    // it follow.
    hint->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    textView_->placeHolderLabel = hint;
    textView_->addSubview(hint);
    textView_->layer()->setBorderWidth(0.3);
    textView_->layer()->setBorderColor(barGrey(190));
    textView_->layer()->setCornerRadius(1);
    textView_->setContentInset({});
    textView_->setShowsHorizontalScrollIndicator(false);
    textView_->setScrollsToTop(false);
    textView_->setDelegate(sharedAs<ui::TextViewDelegate>());
    inputBackground_->addSubview(textView_);

    publishButton_ = ui::Button::create(gfx::Rect{width - 44, 6, 44, 29});
    publishButton_->setTitle(std::string("发送"), ui::ControlStates::Normal);
    publishButton_->setTitle(std::string("发送中"), ui::ControlStates::Selected);
    publishButton_->setTitleColor(barGrey(150), ui::ControlStates::Normal);
    publishButton_->titleLabel()->setFont(gfx::Font::systemFont(12));
    publishButton_->addTarget(
        weak, [weak] { if (const auto self = weak.lock()) self->publicButtonClick(); }, ui::ControlEvent::TouchUpInside);
    inputBackground_->addSubview(publishButton_);

    // 80 is the starting height, room for one 70 point tile with 5 above and below;
    // sortWithImageViews later replaces it with the height the tiles need.
    imageBackground_ = ui::View::create({0, kRowMinHeight + kBarHairline, width, kBarAreaHeight});
    ui::bindBackgroundColor(imageBackground_, "NEIYE_CELL");
    // The area starts closed. choiceButtonClick and clearImageViews read this flag to tell open
    // from closed.
    imageBackground_->setHidden(true);
    imageBackground_->setClipsToBounds(false);
    addSubview(imageBackground_);
    addImageView_ = ui::ImageView::create(gfx::Rect{5, 5, 70, 70});
    addImageView_->setClipsToBounds(true);
    addImageView_->setImage(gfx::ImageLibrary::shared().imageNamed("btn_add_photo_s.png"));
    addImageView_->setUserInteractionEnabled(true);
    addImageView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->addImageTouchEvent();
    }));
    imageBackground_->addSubview(addImageView_);
}

double KRTBBSInputTextView::rowHeight() const { return inputBackground_->frame().size.height; }

// Places everything from the current width and row height, replacing the heights given in
// initSubView: with a row of 44 the text view and both buttons become 34 high. It does not choose
// the row height, so a new one must be stored in inputBackground_ before layout runs.
void KRTBBSInputTextView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().size.width;
    const double row = rowHeight();
    inputBackground_->setFrame({0, 0, width, row});
    topLine_->setFrame({0, 0, width, kBarHairline});
    choiceButton_->setFrame({5, 3, 38, row - 10});
    textView_->setFrame({49, 3, width - 93, row - 10});
    const auto text = textView_->frame();
    publishButton_->setFrame({text.origin.x + text.size.width, 6, 44, row - 10});
    line2View_->setFrame({0, row, width, kBarHairline});
    // Only the position and width follow the row here; the height belongs to sortWithImageViews
    // and is carried over.
    auto area = imageBackground_->frame();
    imageBackground_->setFrame({0, row + kBarHairline, width, area.size.height});
}

// ---- Keyboard ----

void KRTBBSInputTextView::addNotifition() {
    // editText registers on each call, so the old pair is dropped first; otherwise one keyboard
    // event would run the handler several times.
    removeNotifition();
    const std::weak_ptr<KRTBBSInputTextView> weak = sharedAs<KRTBBSInputTextView>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const fnd::Notification& note) {
        if (const auto self = weak.lock()) self->keyboardWillShow(note);
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const fnd::Notification& note) {
        if (const auto self = weak.lock()) self->keyboardWillHide(note);
    });
}

void KRTBBSInputTextView::removeNotifition() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.removeObserver(this, ui::kKeyboardWillShowNotification);
    center.removeObserver(this, ui::kKeyboardWillHideNotification);
}

void KRTBBSInputTextView::editText() {
    addNotifition();
    textView_->becomeFirstResponder();
}

void KRTBBSInputTextView::keyboardWillShow(const fnd::Notification& notification) {
    const auto end = ui::Keyboard::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameEndUserInfoKey);
    const auto parent = superview();
    // The keyboard's frame is converted to the superview's coordinates because the bar is
    // positioned there. Without a frame or a superview the last known height stays.
    if (end && parent) keyboardHeight_ = parent->convertRectFromView(*end, nullptr).size.height;
    resetInputTextFrame(ui::Keyboard::animationDurationFromUserInfo(notification.userInfo));
}

void KRTBBSInputTextView::keyboardWillHide(const fnd::Notification& notification) {
    // The height must be cleared before the move, since resetInputTextFrame reads it to find the
    // resting place.
    keyboardHeight_ = 0;
    resetInputTextFrame(ui::Keyboard::animationDurationFromUserInfo(notification.userInfo));
}

void KRTBBSInputTextView::resetInputTextFrame(double duration) {
    const auto parent = superview();
    if (!parent) return;
    const auto frame = this->frame();
    // With a superview 600 high, a bar of 44 and a keyboard of 250, the bar moves to 306. The
    // target is fixed here from the present height and the animation changes only the vertical
    // origin, so a change of height has to be made before this call.
    const double y = parent->bounds().size.height - frame.size.height - keyboardHeight_;
    const std::weak_ptr<KRTBBSInputTextView> weak = sharedAs<KRTBBSInputTextView>();
    ui::View::animate(duration, [weak, y] {
        if (const auto self = weak.lock()) {
            auto moved = self->frame();
            moved.origin.y = y;
            self->setFrame(moved);
        }
    });
}

// ---- Editing ----

void KRTBBSInputTextView::textViewDidBeginEditing(ui::TextView& /*textView*/) {
    const auto owner = vc();
    const bool feedbackChat = owner && owner->className() == kFeedbackChatClass;
    const auto parent = superview();
    if (feedbackChat || QVAccount::isLogined()) {
        if (parent) {
            // The bar has to be frontmost before the dimming view goes in directly beneath it;
            // that way the dimming covers the bar's siblings but leaves the bar itself clear and
            // touchable.
            parent->bringSubviewToFront(sharedAs<ui::View>());
            auto dimming = ui::View::create(parent->bounds());
            dimming->setBackgroundColor(gfx::Color::black().withAlpha(0.1));
            dimming->setTag(kDimmingTag);
            dimming->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
            // One recognizer serves every editing session: it is made on first use, attached to
            // each new dimming view and detached when editing ends.
            if (!dimmingTap_) {
                const std::weak_ptr<KRTBBSInputTextView> weak = sharedAs<KRTBBSInputTextView>();
                dimmingTap_ = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
                    if (const auto self = weak.lock()) self->tapAction();
                });
            }
            dimming->addGestureRecognizer(dimmingTap_);
            parent->insertSubviewBelowSubview(dimming, sharedAs<ui::View>());
        }
        if (editState_) {
            // The flag changes before the callback runs, so an owner that asks isEdit() from
            // inside it sees the new state.
            isEdit_ = true;
            editState_(true);
        }
        return;
    }
    auto login = ui::ViewController::create<UserLoginViewController>();
    login->setTitle("昵称创建");
    login->setBarToHiddenCustom(true);
    // The focus is given up before the login screen is pushed, so the keyboard does not stay up
    // for a text view that may not be edited.
    textView_->resignFirstResponder();
    if (const auto root = BaseScreenLinks::rootNAVC()) root->pushViewController(login, true);
}

void KRTBBSInputTextView::textViewDidEndEditing(ui::TextView& /*textView*/) {
    if (const auto parent = superview()) {
        // The dimming view is found by its tag, and there may be none, as after a refused edit.
        // The comparison with the parent keeps a superview that carries the same tag from being
        // removed itself.
        if (const auto dimming = parent->viewWithTag(kDimmingTag); dimming && dimming != parent) {
            if (dimmingTap_) dimming->removeGestureRecognizer(dimmingTap_);
            dimming->removeFromSuperview();
        }
    }
    if (editState_) {
        isEdit_ = false;
        editState_(false);
    }
}

// Giving up the focus is enough: the end of editing removes the dimming view, and the keyboard's
// hide notification brings the bar down.
void KRTBBSInputTextView::tapAction() { textView_->resignFirstResponder(); }

void KRTBBSInputTextView::textViewDidChange(ui::TextView& textView) {
    const double width = textView.contentSize().width;
    const double textHeight =
        gfx::TextMeasurer::current()->measure(textView.text(), textView.font(), width, gfx::LineBreakMode::WordWrap).size.height;
    // 14 points of padding are added, the fraction is dropped and the result is held between 44
    // and 110. A text 47.7 high gives 61; one of 15.5 gives 29 and so 44. Beyond 110 the row stops
    // growing.
    const double height = std::clamp(std::trunc(textHeight + 14), kRowMinHeight, kRowMaxHeight);
    auto frame = this->frame();
    // Truncating the bar's height hides the hairline: a closed bar of 44.5 counts as 44, so typing
    // within one line does not move it.
    if (height != std::trunc(frame.size.height)) {
        // The origin moves by the opposite of the growth, which keeps the bottom edge in place.
        // Going from 44 to 61 at y 500 gives y 483, and the bottom stays at 544; when the text
        // shrinks, the difference is negative and the bar moves down.
        frame.origin.y -= height - frame.size.height;
        frame.size.height = height;
        setFrame(frame);
    }
    auto row = inputBackground_->frame();
    row.size.height = height;
    // The new row height has to be stored before the forced layout below, which takes it from this
    // frame to place the text view, the buttons and the picture area.
    inputBackground_->setFrame(row);
    setNeedsLayout();
    layoutIfNeeded();
}

// ---- Picture area ----

void KRTBBSInputTextView::setBarFrameAnimated(double height, double y) {
    const std::weak_ptr<KRTBBSInputTextView> weak = sharedAs<KRTBBSInputTextView>();
    ui::View::animate(kAreaAnimation, [weak, height, y] {
        if (const auto self = weak.lock()) {
            auto frame = self->frame();
            frame.size.height = height;
            frame.origin.y = y;
            self->setFrame(frame);
        }
    });
}

// Toggles the picture area. The hidden flag flips at once while the bar's frame follows in a short
// animation. For a row of 44, an area of 80 and a superview of 600 without keyboard, opening gives
// a height of 124 at y 476 and closing gives 44.5 at 555.5.
void KRTBBSInputTextView::choiceButtonClick() {
    const auto parent = superview();
    const double parentHeight = parent ? parent->bounds().size.height : frame().size.height;
    double height = 0;
    if (imageBackground_->isHidden()) {
        imageBackground_->setHidden(false);
        height = rowHeight() + imageBackground_->frame().size.height;
    } else {
        imageBackground_->setHidden(true);
        height = rowHeight() + kBarHairline;
    }
    const double y = parentHeight - height - (isEdit_ ? keyboardHeight_ : 0);
    setBarFrameAnimated(height, y);
}

void KRTBBSInputTextView::closePictureArea() {
    // The check turns the toggle into a pure close; without it a closed area would open.
    if (!imageBackground_->isHidden()) choiceButtonClick();
}

std::vector<std::shared_ptr<ui::View>> KRTBBSInputTextView::thumbnails() const {
    return bbsPictureTiles(*imageBackground_, *addImageView_);
}

// Lays the tiles out again from imageViewArray_ and fits the area and the bar to them. It has to
// run after every change to that vector, since the tiles on screen are not updated otherwise.
void KRTBBSInputTextView::sortWithImageViews() {
    const std::weak_ptr<KRTBBSInputTextView> weak = sharedAs<KRTBBSInputTextView>();
    const double areaHeight = bbsLayPictureArea(
        *imageBackground_, *addImageView_, imageViewArray_, bounds().size.width, weak,
        [weak](long tag) { if (const auto self = weak.lock()) self->imagePush(tag); },
        [weak](long tag) { if (const auto self = weak.lock()) self->imageDelete(tag); });
    auto area = imageBackground_->frame();
    area.size.height = areaHeight;
    imageBackground_->setFrame(area);
    // The area begins below the row and its hairline, so this sum is the bar's full height: 44.5
    // plus 80 gives 124.5.
    const double height = area.origin.y + area.size.height;
    const auto parent = superview();
    setBarFrameAnimated(height, (parent ? parent->bounds().size.height : height) - height);
}

void KRTBBSInputTextView::clearImageViews() {
    if (imageViewArray_.empty()) return;
    imageViewArray_.clear();
    sortWithImageViews();
    // The area closes when it was open; unlike a plain toggle, a closed one is not opened.
    if (imageBackground_->isHidden()) {
        // sortWithImageViews has just sized the bar as if the area were in view. A hidden area
        // therefore needs the bar set back to the row and its hairline.
        const auto parent = superview();
        const double height = rowHeight() + kBarHairline;
        setBarFrameAnimated(height, (parent ? parent->bounds().size.height : height) - height -
                                        (isEdit_ ? keyboardHeight_ : 0));
    } else {
        closePictureArea();
    }
}

void KRTBBSInputTextView::addImageTouchEvent() {
    if (imageViewArray_.size() >= kMaxPictures) {
        showToast("图片数量已到达上限");
        return;
    }
    const auto owner = vc();
    if (!owner) return;
    // The picker is given the full limit of five, not the places left, so it can return more than
    // fit. albumPickerDidFinishPicking makes the check against the pictures already held.
    auto picker = ui::AlbumPickerController::create(static_cast<long>(kMaxPictures));
    picker->setDelegate(sharedAs<ui::AlbumPickerDelegate>());
    owner->presentViewController(picker, true);
}

void KRTBBSInputTextView::albumPickerDidCancel(ui::AlbumPickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

void KRTBBSInputTextView::albumPickerDidFinishPicking(ui::AlbumPickerController& picker,
                                                      const std::vector<ui::PickedMediaInfo>& info) {
    // The picker is dismissed first, so it closes for a refused selection too.
    picker.dismissViewControllerAnimated(true);
    std::vector<gfx::Image> pictures;
    for (const auto& item : info) {
        // An item without a picture (a movie, an unreadable file) is left out.
        const auto& picture = item.imageForKey(ui::kImagePickerControllerOriginalImage);
        if (!picture.isNull()) pictures.push_back(picture);
    }
    const std::size_t held = imageViewArray_.size();
    // A selection that would pass the limit is refused whole rather than cut. With three held and
    // four picked, nothing is added and the message offers two more. The subtraction cannot wrap,
    // because addPictures, the one place that appends, stops at five.
    if (held + pictures.size() > kMaxPictures) {
        showToast(fnd::stringWithFormat("当前的图片数量已达到%d张，上限为5张，只能再选%d张", static_cast<long>(held),
                                        static_cast<long>(kMaxPictures - held)));
        return;
    }
    addPictures(pictures);
}

gfx::Image KRTBBSInputTextView::compressedPicture(const gfx::Image& picture) {
    gfx::Image shrunk = picture;
    const double before = bytesSize(picture);
    fnd::log(fnd::stringWithFormat("图片压缩前大小为%.3lf", before));
    // Both conditions must hold before the picture is narrowed: a large file only 800 wide keeps
    // its width, and so does a small file 3000 wide.
    if (before > kCompressAboveMegabytes && picture.size().width > kCompressedWidth)
        shrunk = compressImageToTargetWidth(picture, kCompressedWidth);
    // This step runs for each picture, narrowed or not. It loses quality, so it is done once, on
    // the way into imageViewArray_, and not again on layout or sending.
    shrunk = compressImageBytesWithScale(shrunk, kCompressedQuality);
    fnd::log(fnd::stringWithFormat("图片压缩后大小为%.3lf", bytesSize(shrunk)));
    return shrunk;
}

void KRTBBSInputTextView::addPictures(const std::vector<gfx::Image>& pictures) {
    for (const auto& picture : pictures) {
        // Direct callers skip the picker's check, so the limit is enforced here as well; pictures
        // beyond the fifth are dropped silently.
        if (imageViewArray_.size() >= kMaxPictures) break;
        imageViewArray_.push_back(compressedPicture(picture));
    }
    sortWithImageViews();
}

void KRTBBSInputTextView::imagePush(long tag) {
    const auto owner = vc();
    if (!owner) return;
    auto tiles = thumbnails();
    // Tags start at 100, so tag 102 opens the viewer at index 2. A lower tag falls back to the
    // first picture, as a negative value would become huge once unsigned.
    const auto index = static_cast<std::uint64_t>(std::max<long>(0, tag - kFirstPictureTag));
    FullPhotoViewController::create(std::move(tiles), std::nullopt, index, nullptr, nullptr)->showOnViewController(owner);
}

void KRTBBSInputTextView::imageDelete(long tag) {
    const long index = tag - kFirstPictureTag;
    // A tag that matches no held picture is ignored; erasing at such an index would be undefined
    // behaviour.
    if (index < 0 || index >= static_cast<long>(imageViewArray_.size())) return;
    imageViewArray_.erase(imageViewArray_.begin() + index);
    // The later pictures have moved down by one index, so the tiles are laid out afresh from the
    // shortened vector.
    sortWithImageViews();
}

// ---- Sending ----

void KRTBBSInputTextView::publicButtonClick() {
    // The bar keeps the text and the pictures: only the owner knows whether they were accepted,
    // and it clears them then (`clearImageViews`).
    if (sendBlock_) sendBlock_(textView_->text(), imageViewArray_);
}
