/*
 * Composes a forum post, either a plain topic or a poll, and sends it with its pictures. The
 * segmented control picks the mode, and layoutFields stacks the fields for it from editorHeight_
 * and areaHeight_, after which updateScrollContent fits the scrollable height. Picked pictures
 * live in imageViewArray_, and sortWithImageViews rebuilds the picture area after each change.
 * sendAction checks the input, sets sending_ and posts; sendAnswered clears the flag, reports the
 * result and leaves the screen on success.
 */
#include "forum/KRTBBsSendTopicViewController.h"

#include "PictureChannel/FullPhotoViewController.h"
#include "core/Common.h"
#include "core/ImageExtensions.h"
#include "forum/BBSPictureGrid.h"
#include "forum/HttpClientBBS.h"
#include "forum/KRTBBSModel.h"
#include "forum/QVVotePostView.h"
#include "net/HttpClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/ToastExtensions.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kPicturePartMime = "image/jpg,image/gif,image/png,image/jpeg";
// Both buildFields and layoutFields work from these two values, so the title, its line and the
// fields below move together.
constexpr double kComposerFieldTop = 0;
constexpr double kComposerTitleHeight = 35;
// A picture's tag is this value plus its position in imageViewArray_, so tag 102 is the picture at
// index 2.
constexpr long kComposerFirstTag = 100;

std::shared_ptr<ui::Label> greyHint(const gfx::Rect& frame, const char* text) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(15));
    label->setTextColor(gfx::Color::lightGray());
    label->setText(text);
    return label;
}

// Keeps the order of the items, because the picture tags are turned back into positions in
// imageViewArray_. Items without an original image were already dropped by addPickedItems.
std::vector<gfx::Image> picturesOf(const std::vector<ui::PickedMediaInfo>& items) {
    std::vector<gfx::Image> pictures;
    pictures.reserve(items.size());
    for (const auto& item : items) pictures.push_back(item.imageForKey(ui::kImagePickerControllerOriginalImage));
    return pictures;
}

}  // namespace

// The keyboard observers are registered under this pointer and have to be gone before it becomes
// invalid.
KRTBBsSendTopicViewController::~KRTBBsSendTopicViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

void KRTBBsSendTopicViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    // Held weakly by the stored closures below, so that controls and observers do not keep the
    // screen alive.
    const std::weak_ptr<KRTBBsSendTopicViewController> weak = sharedAs<KRTBBsSendTopicViewController>();
    // The control must exist before buildFields, since layoutFields reads the selected segment.
    // The order matters as well: index 0 is a topic and index 1 a poll throughout the class.
    segmentController_ = ui::SegmentedControl::create(std::vector<std::string>{"主题", "投票"});
    segmentController_->setFrame({0, 0, view()->bounds().size.width, 30});
    segmentController_->setSelectedSegmentIndex(0);
    segmentController_->addTarget(
        weak, [weak] { if (const auto self = weak.lock()) self->segmentChange(); }, ui::ControlEvent::ValueChanged);
    navigationItem().setTitleView(segmentController_);
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTitle("发帖", ui::BarButtonItemStyle::Plain, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->sendAction();
        }));
    buildFields();
    // Set after buildFields, which creates the editor. When the editor's height changes, the new
    // height is stored first, then the fields under it move, and last the scroll height follows.
    votePostView_->setHeightChanged([weak](double height) {
        const auto self = weak.lock();
        if (!self) return;
        self->editorHeight_ = height;
        self->layoutFields();
        self->updateScrollContent();
    });
    updateScrollContent();
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const fnd::Notification& note) {
        if (const auto self = weak.lock()) self->keyboardWasShown(note);
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const fnd::Notification& note) {
        if (const auto self = weak.lock()) self->keyboardWillBeHidden(note);
    });
    setStatisName(std::string("发表主题"));
}

// Creates the fields once. The zero tops given to the content box, the picture area and the prompt
// are provisional; layoutFields at the end puts them in place.
void KRTBBsSendTopicViewController::buildFields() {
    const auto bounds = view()->bounds();
    const double width = bounds.size.width;
    scrollView_ = ui::ScrollView::create(bounds);
    scrollView_->setBackgroundColor(gfx::Color::clear());
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    view()->addSubview(scrollView_);

    titleTextField_ = ui::TextField::create({5, kComposerFieldTop, width - 10, kComposerTitleHeight});
    // The placeholder calls the title optional, and sendAction keeps to that: an empty title is
    // not refused.
    titleTextField_->setAttributedPlaceholder(
        gfx::AttributedString("标题(可选)", gfx::TextAttributes{.color = gfx::Color::lightGray()}));
    titleTextField_->setFont(gfx::Font::systemFont(15));
    ui::bindTextColor(titleTextField_, "TEXT");
    scrollView_->addSubview(titleTextField_);
    titleLine_ = ui::View::create({0, kComposerFieldTop + kComposerTitleHeight + 1, width, 1});
    titleLine_->setBackgroundColor(gfx::Color::rgb255(0xF2, 0xF2, 0xF2));
    scrollView_->addSubview(titleLine_);

    votePostView_ = QVVotePostView::create({5, kComposerFieldTop + kComposerTitleHeight + 5, width - 10, 0});
    votePostView_->setHidden(true);
    // The editor is created with height 0, and its frame is read back so that a height it set for
    // itself is the one used in the layout.
    editorHeight_ = votePostView_->frame().size.height;
    scrollView_->addSubview(votePostView_);

    contentInputBox_ = ui::TextView::create({5, 0, width - 10, bounds.size.height / 4});
    contentInputBox_->layer()->setBorderWidth(0.5);
    contentInputBox_->layer()->setBorderColor(gfx::Color::lightGray());
    contentInputBox_->setFont(gfx::Font::systemFont(15));
    ui::bindTextColor(contentInputBox_, "TEXT");
    // As delegate the screen gets textViewDidChange, which shows or hides the hint. The hint is a
    // subview of the text box and so moves along with it.
    contentInputBox_->setDelegate(sharedAs<ui::TextViewDelegate>());
    contentPlaceholdLabel_ = greyHint({5, 10, 200, 15}, "内容");
    contentInputBox_->addSubview(contentPlaceholdLabel_);
    scrollView_->addSubview(contentInputBox_);

    imageBackground_ = ui::View::create({5, 0, width - 10, areaHeight_});
    imageBackground_->setClipsToBounds(false);
    scrollView_->addSubview(imageBackground_);
    addImageView_ = ui::ImageView::create(gfx::Rect{5, 5, 70, 70});
    addImageView_->setImage(gfx::ImageLibrary::shared().imageNamed("btn_add_photo_s.png"));
    addImageView_->setUserInteractionEnabled(true);
    const std::weak_ptr<KRTBBsSendTopicViewController> weak = sharedAs<KRTBBsSendTopicViewController>();
    addImageView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->addImageTouchEvent();
    }));
    imageBackground_->addSubview(addImageView_);

    promptLabel_ = greyHint({15, 0, 300, 15}, "最多支持5张图片，点击图片删除");
    scrollView_->addSubview(promptLabel_);
    layoutFields();
}

// The fields one below the other; the content box under the poll editor in poll mode.
void KRTBBsSendTopicViewController::layoutFields() {
    // Every position comes from the one above it, so the order of the steps counts. The title ends
    // at 35. For a topic the content box starts at 35 + 5 = 40; for a poll with an editor height
    // of 200 it starts at 35 + 5 + 200 + 5 = 245. The hidden editor keeps its frame but takes no
    // room in topic mode.
    const double width = view()->bounds().size.width;
    const double titleBottom = kComposerFieldTop + kComposerTitleHeight;
    votePostView_->setFrame({5, titleBottom + 5, width - 10, editorHeight_});
    const bool poll = segmentController_->selectedSegmentIndex() == 1;
    const double contentTop = (poll ? titleBottom + 5 + editorHeight_ : titleBottom) + 5;
    contentInputBox_->setFrame({5, contentTop, width - 10, view()->bounds().size.height / 4});
    const auto content = contentInputBox_->frame();
    imageBackground_->setFrame({5, content.origin.y + content.size.height + 5, width - 10, areaHeight_});
    const auto area = imageBackground_->frame();
    promptLabel_->setFrame({15, area.origin.y + area.size.height + 5, 300, 15});
}

// Reads the prompt's frame, the lowest field, so layoutFields has to run before it. With a view
// height of 600, topic mode and an areaHeight_ of 80, the content box ends at 190, the picture
// area at 275 and the prompt at 295, which gives a height of 303. The width of 0 leaves nothing to
// scroll sideways.
void KRTBBsSendTopicViewController::updateScrollContent() {
    view()->layoutIfNeeded();
    const auto hint = promptLabel_->frame();
    scrollView_->setContentSize({0, hint.origin.y + hint.size.height + 8});
}

// The editor appears or disappears at once, while the fields below slide to their new places.
// Nothing typed is cleared: title, content and pictures serve both modes, and the poll entries are
// still there on switching back.
void KRTBBsSendTopicViewController::segmentChange() {
    votePostView_->setHidden(segmentController_->selectedSegmentIndex() != 1);
    const std::weak_ptr<KRTBBsSendTopicViewController> weak = sharedAs<KRTBBsSendTopicViewController>();
    ui::View::animate(kModeAnimation, [weak] {
        if (const auto self = weak.lock()) self->layoutFields();
    });
    updateScrollContent();
}

void KRTBBsSendTopicViewController::textViewDidChange(ui::TextView& textView) {
    contentPlaceholdLabel_->setHidden(!textView.text().empty());
}

// Shortens the scroll view by the keyboard's height so that the lower fields can be scrolled above
// it: a view of 600 with a keyboard of 250 leaves 350. If the notification holds no end frame, the
// full height is kept.
void KRTBBsSendTopicViewController::keyboardWasShown(const fnd::Notification& notification) {
    const auto end = ui::Keyboard::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameEndUserInfoKey);
    const auto size = view()->bounds().size;
    scrollView_->setFrame({0, 0, size.width, size.height - (end ? end->size.height : 0)});
}

void KRTBBsSendTopicViewController::keyboardWillBeHidden(const fnd::Notification& /*notification*/) {
    // Undoes the shortening made by keyboardWasShown.
    scrollView_->setFrame(view()->bounds());
}

void KRTBBsSendTopicViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Removes the waiting overlay if the screen goes away during a send. The request itself goes
    // on.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void KRTBBsSendTopicViewController::returnKeyboard() { view()->endEditing(true); }

// ---- Pictures ----

void KRTBBsSendTopicViewController::addImageTouchEvent() {
    if (imageViewArray_.size() >= kMaxPictures) {
        showToast("图片数量已到达上限");
        return;
    }
    // The picker is given the full limit, not the number of places left, so addPickedItems has to
    // check the total again.
    auto picker = ui::AlbumPickerController::create(static_cast<long>(kMaxPictures));
    picker->setDelegate(sharedAs<ui::AlbumPickerDelegate>());
    presentViewController(picker, true);
}

void KRTBBsSendTopicViewController::albumPickerDidCancel(ui::AlbumPickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

void KRTBBsSendTopicViewController::albumPickerDidFinishPicking(ui::AlbumPickerController& picker,
                                                                const std::vector<ui::PickedMediaInfo>& info) {
    picker.dismissViewControllerAnimated(true);
    addPickedItems(info);
}

// Takes a selection whole or not at all. Items without an original image are dropped before
// counting, so they use up no place. With a limit of 5, 3 pictures held and 3 picked make 6: none
// is added, and the message says that 2 more may be chosen. The message text spells out the 5, so
// it has to change along with kMaxPictures.
void KRTBBsSendTopicViewController::addPickedItems(const std::vector<ui::PickedMediaInfo>& info) {
    std::vector<ui::PickedMediaInfo> pictures;
    for (const auto& item : info)
        if (!item.imageForKey(ui::kImagePickerControllerOriginalImage).isNull()) pictures.push_back(item);
    const std::size_t held = imageViewArray_.size();
    if (held + pictures.size() > kMaxPictures) {
        showToast(fnd::stringWithFormat("当前的图片数量已达到%d张，上限为5张，只能再选%ld张", static_cast<long>(held),
                                        static_cast<long>(kMaxPictures - held)));
        return;
    }
    imageViewArray_.insert(imageViewArray_.end(), pictures.begin(), pictures.end());
    sortWithImageViews();
}

// To be called after every change of imageViewArray_. It lays out the tiles again, stores the
// height the area now needs, and moves the prompt and the scroll end to match. The two tile
// callbacks get a tag, which imagePush and imageDelete turn into an index.
void KRTBBsSendTopicViewController::sortWithImageViews() {
    const std::weak_ptr<KRTBBsSendTopicViewController> weak = sharedAs<KRTBBsSendTopicViewController>();
    areaHeight_ = bbsLayPictureArea(
        *imageBackground_, *addImageView_, picturesOf(imageViewArray_), view()->bounds().size.width, weak,
        [weak](long tag) { if (const auto self = weak.lock()) self->imagePush(tag); },
        [weak](long tag) { if (const auto self = weak.lock()) self->imageDelete(tag); });
    layoutFields();
    updateScrollContent();
}

void KRTBBsSendTopicViewController::imagePush(long tag) {
    // A tag below the first picture's is raised to index 0, because the index is unsigned and a
    // negative number would wrap to a huge one.
    const auto index = static_cast<std::uint64_t>(std::max<long>(0, tag - kComposerFirstTag));
    FullPhotoViewController::create(bbsPictureTiles(*imageBackground_, *addImageView_), std::nullopt, index, nullptr,
                                    nullptr)
        ->showOnViewController(sharedAs<ui::ViewController>());
}

// Tags outside the list are ignored. Erasing moves the later pictures one place down, so the tiles
// are laid again straight away; otherwise their tags would point one picture too far.
void KRTBBsSendTopicViewController::imageDelete(long tag) {
    const long index = tag - kComposerFirstTag;
    if (index < 0 || index >= static_cast<long>(imageViewArray_.size())) return;
    imageViewArray_.erase(imageViewArray_.begin() + index);
    sortWithImageViews();
}

// ---- Sending ----

std::string KRTBBsSendTopicViewController::expirationAfterDays(long days) {
    // A day counts as 86400 seconds from now, so 3 days add 259200 seconds. The time of day is
    // part of the text.
    return fnd::formatDate(fnd::Date::now().adding(static_cast<double>(days) * 86400), "yyyy-MM-dd HH:mm:ss");
}

// Shows just the first rule that is broken: options, then days, then the selection limit. It
// counts the options as given, so the caller has to remove the empty ones first. Returns true if
// nothing was refused.
bool KRTBBsSendTopicViewController::pollFieldsValid(const std::vector<std::string>& options, long maxSelection,
                                                    long days) {
    const char* refusal = nullptr;
    if (options.size() < 2) {
        refusal = "投票选项至少两个！";
    } else if (days < 1) {
        // A poll must stay open a day at least; fewer days would close it as it opens.
        refusal = "投票天数至少为1天";
    } else if (maxSelection < 1) {
        refusal = "最多可选项至少为1";
    }
    if (refusal) showToast(*this, fnd::Json(refusal));
    return refusal == nullptr;
}

// Checks first, then blocks further sends, then posts. In poll mode the poll fields are checked
// before the content, so their message comes first.
void KRTBBsSendTopicViewController::sendAction() {
    // One post at a time: a second tap while the first is on its way would post twice.
    if (sending_) return;
    returnKeyboard();
    // The segment index goes to the server unchanged as the post's kind, so reordering the
    // segments would change what is sent.
    const long special = segmentController_->selectedSegmentIndex();
    const long maxSelection = votePostView_->maxSelection();
    const long days = votePostView_->days();
    // Computed and sent in both modes, as is maxSelection. For a topic neither is checked, and
    // options stays empty.
    const std::string expiration = expirationAfterDays(days);
    std::vector<std::string> options;
    if (special == 1) {
        // Rows left empty are skipped, so they neither count towards the two required options nor
        // get sent.
        for (const auto& option : votePostView_->mArray())
            if (!option.empty()) options.push_back(option);
        if (!pollFieldsValid(options, maxSelection, days)) return;
    }
    const std::string content = contentInputBox_->text();
    if (content.empty()) {
        showToast(*this, fnd::Json("没有输入内容"));
        return;
    }
    // Set only after the last check. Set earlier, a refused input would leave the flag on, and no
    // later tap could send.
    sending_ = true;
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // A strong pointer keeps the screen alive until the request releases its block, even if the
    // user has left the screen by then.
    const auto self = sharedAs<KRTBBsSendTopicViewController>();
    HttpClientBBS::sendTopicByFid(fid_, titleTextField_->text(), content, special, 1, maxSelection, expiration, options,
                                  sharedAs<HttpClientParam>(), [self](int state, HttpClient& client) {
                                      // The start state is not an answer. Passing it on would
                                      // clear sending_ and the waiting overlay while the post is
                                      // still on its way.
                                      if (state != HttpClient::kStateStart) self->sendAnswered(state, client);
                                  });
}

// Both the flag and the overlay are reset before the result is looked at, so every outcome,
// failures included, lets the user send again.
void KRTBBsSendTopicViewController::sendAnswered(int state, HttpClient& client) {
    sending_ = false;
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (state != HttpClient::kStateSuccess) {
        // A failure may come without an error object; disposeMessage then gets an empty string.
        const std::string error = client.requestHTTPError ? client.requestHTTPError->localizedDescription : std::string();
        showToast(*this, fnd::Json(HttpClient::disposeMessage(error)));
        return;
    }
    const auto answer = KRTBBSModel::fromClient(client);
    if (!answer) return;
    // Fetched before the pop, since this screen may have no navigation controller afterwards.
    const auto navigation = navigationController();
    // Status 1 means the post was accepted. The delegate is told while this screen is still on the
    // stack, and then the screen is popped. With any other status the screen stays, with its input
    // kept for another try.
    if (answer->status == 1) {
        if (const auto listener = delegate()) listener->userSendPostCompleted("发表成功！");
        if (navigation) navigation->popViewControllerAnimated(true);
    }
    // The server's message is shown for each status. It goes on the navigation controller if there
    // is one, because after a successful post this screen is on its way out and would take the
    // toast with it.
    if (navigation) {
        showToast(*navigation, fnd::Json(answer->mesg));
    } else {
        showToast(*this, fnd::Json(answer->mesg));
    }
}

// Content is required, and a forum id of 0 or the largest 64-bit value counts as not set. The
// title plays no part.
bool KRTBBsSendTopicViewController::paramLegal() const {
    return !contentInputBox_->text().empty() && fid_ != 0 && fid_ != std::numeric_limits<std::int64_t>::max();
}

// Encodes the pictures afresh at each call, in the order of imageViewArray_; with none picked the
// result is empty. The parts share one field name and are told apart by file name, imgS0.jpg,
// imgS1.jpg and so on.
std::vector<HttpClientUploadParam> KRTBBsSendTopicViewController::uploadArray() const {
    std::vector<HttpClientUploadParam> parts;
    for (std::size_t index = 0; index < imageViewArray_.size(); ++index) {
        const auto fitted = imageRegularOrIrregularScaleAspectFitToSize(
            imageViewArray_[index].imageForKey(ui::kImagePickerControllerOriginalImage), {500, 500});
        // JPEG at quality 0.8 is used only if PNG encoding yields no bytes.
        auto encoded = fitted.pngData();
        if (encoded.empty()) encoded = fitted.jpegData(0.8);
        parts.push_back({std::move(encoded), "post_pic[]",
                         fnd::stringWithFormat("imgS%ld.jpg", static_cast<long>(index)), kPicturePartMime});
    }
    return parts;
}
