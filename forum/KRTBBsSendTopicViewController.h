#pragma once

#include "forum/KRTBBSForumDelegates.h"
#include "net/HttpClientParam.h"
#include "platform/ui/controls/TextViewDelegate.h"
#include "platform/ui/photos/AlbumPickerController.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fnd {
struct Notification;
}
namespace ui {
class ImageView;
class Label;
class ScrollView;
class SegmentedControl;
class TextField;
class TextView;
}  // namespace ui
class HttpClient;
class QVVotePostView;

// Posting a new topic to a board: an optional title, the content and up to five pictures, as a
// plain topic ("主题") or a poll ("投票") with its options, most choices and days. "发帖" sends
// it as one multipart request (the pictures fitted into 500 × 500); on success the board is
// told and the page pops. A tap while a post is on its way does nothing.
class KRTBBsSendTopicViewController : public BaseViewController,
                                      public HttpClientParam,
                                      public ui::TextViewDelegate,
                                      public ui::AlbumPickerDelegate {
public:
    static constexpr std::size_t kMaxPictures = 5;
    static constexpr double kModeAnimation = 0.25;

    ~KRTBBsSendTopicViewController() override;
    std::string className() const override { return "KRTBBsSendTopicViewController"; }
    std::int64_t fid() const { return fid_; }
    void setFid(std::int64_t fid) { fid_ = fid; }
    std::shared_ptr<UserSendPostActionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UserSendPostActionDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Actions.
    void segmentChange();
    void sendAction();
    void addImageTouchEvent();
    void imagePush(long tag);
    void imageDelete(long tag);
    void returnKeyboard();
    void sortWithImageViews();
    void updateScrollContent();
    // Appends picked items as the picker's finish does (items without a picture left out).
    void addPickedItems(const std::vector<ui::PickedMediaInfo>& info);

    bool isSending() const { return sending_; }
    const std::vector<ui::PickedMediaInfo>& imageViewArray() const { return imageViewArray_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::SegmentedControl>& segmentController() const { return segmentController_; }
    const std::shared_ptr<ui::TextField>& titleTextField() const { return titleTextField_; }
    const std::shared_ptr<QVVotePostView>& votePostView() const { return votePostView_; }
    const std::shared_ptr<ui::TextView>& contentInputBox() const { return contentInputBox_; }
    const std::shared_ptr<ui::Label>& contentPlaceholdLabel() const { return contentPlaceholdLabel_; }
    const std::shared_ptr<ui::View>& imageBackground() const { return imageBackground_; }
    const std::shared_ptr<ui::ImageView>& addImageView() const { return addImageView_; }
    const std::shared_ptr<ui::Label>& promptLabel() const { return promptLabel_; }

    // The expiration of a poll open for `days` from now: "yyyy-MM-dd HH:mm:ss" in the device's
    // zone, with fixed digits whatever the user's locale.
    static std::string expirationAfterDays(long days);

    // HttpClientParam.
    bool paramLegal() const override;
    std::vector<HttpClientUploadParam> uploadArray() const override;
    bool responds(HttpClientParam::Op op) const override { return op == HttpClientParam::Op::UploadArray; }

    // Content text view.
    bool responds(ui::TextViewDelegate::Op) const override { return true; }
    void textViewDidChange(ui::TextView& textView) override;

    // Picker.
    void albumPickerDidFinishPicking(ui::AlbumPickerController& picker,
                                     const std::vector<ui::PickedMediaInfo>& info) override;
    void albumPickerDidCancel(ui::AlbumPickerController& picker) override;

protected:
    KRTBBsSendTopicViewController() = default;
    friend class ui::ViewController;

private:
    void buildFields();
    void layoutFields();
    void keyboardWasShown(const fnd::Notification& notification);
    void keyboardWillBeHidden(const fnd::Notification& notification);
    void sendAnswered(int state, HttpClient& client);
    // The poll's fields checked; false (after a toast) when they cannot be sent.
    bool pollFieldsValid(const std::vector<std::string>& options, long maxSelection, long days);

    std::int64_t fid_ = 0;
    std::weak_ptr<UserSendPostActionDelegate> delegate_;
    bool sending_ = false;
    double editorHeight_ = 0;
    double areaHeight_ = 80;
    std::vector<ui::PickedMediaInfo> imageViewArray_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::SegmentedControl> segmentController_;
    std::shared_ptr<ui::TextField> titleTextField_;
    std::shared_ptr<ui::View> titleLine_;
    std::shared_ptr<QVVotePostView> votePostView_;
    std::shared_ptr<ui::TextView> contentInputBox_;
    std::shared_ptr<ui::Label> contentPlaceholdLabel_;
    std::shared_ptr<ui::View> imageBackground_;
    std::shared_ptr<ui::ImageView> addImageView_;
    std::shared_ptr<ui::Label> promptLabel_;
};
