/*
 * Runs a support chat: a message table above an input bar, fed by three requests that share one
 * ordered list, chats_. fetchMsg() replaces the list, fetchUpMore() puts older messages in front
 * by asking with the first id, and fetchDownMore() appends newer ones by asking with the last id.
 * The last two pass their replies through unseen(), so an id already held is not added again. A
 * repeating timer drives fetchDownMore(); appearing, a successful first load and returning to the
 * foreground start it, while disappearing and entering the background stop it. Sent texts and
 * pictures are not added locally: an accepted upload asks for newer messages instead.
 */
#include "account/QVFeedbackChatViewController.h"

#include "PictureChannel/KRTPhotoBrowser.h"
#include "account/QVFeedbackPushObject.h"
#include "account/RequsetManagerFeedback.h"
#include "forum/KRTBBSInputTextView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextView.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"
#include "ui/ToastExtensions.h"

#include <algorithm>

namespace {

constexpr const char* kChatRequestFailed = "请求失败";

void toastChatRefusal(const fnd::Json& reply) {
    const auto msg = reply.find("msg");
    // A msg that is absent or not a string falls back to the fixed text.
    showToast(msg != reply.end() && msg->is_string() ? msg->get<std::string>() : std::string(kChatRequestFailed));
}

}  // namespace

QVFeedbackChatViewController::~QVFeedbackChatViewController() {
    stopPolling();
    // The observers are registered under this raw pointer, so they have to go before the object
    // does.
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

void QVFeedbackChatViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    chats_.clear();
    // This call and the next are made for their side effect: each getter builds its view and adds
    // it to the screen on first use.
    tableView();
    inputTextView();
    fetchMsg();
    setStatisName("菜单-意见反馈");
    setTitle("意见反馈");
    // The notification center keeps these blocks until the observer is removed in the destructor,
    // so a strong capture would stop the destructor from ever running.
    const std::weak_ptr<QVFeedbackChatViewController> weak = sharedAs<QVFeedbackChatViewController>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kApplicationWillEnterForegroundNotification, [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->willForegroundEvent();
    });
    center.addObserver(this, ui::kApplicationDidEnterBackgroundNotification, [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->didEnterBackgroundEvent();
    });
}

void QVFeedbackChatViewController::viewDidAppear(bool animated) {
    SettingBaseViewController::viewDidAppear(animated);
    startPolling();
}

void QVFeedbackChatViewController::viewDidDisappear(bool animated) {
    SettingBaseViewController::viewDidDisappear(animated);
    stopPolling();
}

// ---- Views ----

const std::shared_ptr<QVTableView>& QVFeedbackChatViewController::tableView() {
    if (tableView_) return tableView_;
    const auto bounds = view()->bounds();
    // The table leaves room for the bar: in a view 700 high it takes 656 points, and the bar
    // starts at y 656.
    tableView_ = QVTableView::create({0, 0, bounds.size.width, bounds.size.height - kInputBarHeight});
    using namespace ui::Autoresizing;
    tableView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    tableView_->setAllowsSelection(false);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->registerCellClass<QVChatMessageViewCell>(QVChatMessageViewCell::kReuseIdentifier);
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    const std::weak_ptr<QVFeedbackChatViewController> weak = sharedAs<QVFeedbackChatViewController>();
    // The pull gesture at the top loads older messages; fetchUpMore() ends the refreshing state
    // when its reply comes.
    headerRefreshingWithBlock(*tableView_, [weak] {
        if (const auto self = weak.lock()) self->fetchUpMore();
    });
    view()->addSubview(tableView_);
    return tableView_;
}

const std::shared_ptr<KRTBBSInputTextView>& QVFeedbackChatViewController::inputTextView() {
    if (inputTextView_) return inputTextView_;
    const auto bounds = view()->bounds();
    inputTextView_ = KRTBBSInputTextView::create(
        {0, bounds.size.height - kInputBarHeight, bounds.size.width, kInputBarHeight});
    using namespace ui::Autoresizing;
    // The flexible top margin keeps the bar at the lower edge when the view's height changes.
    inputTextView_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    inputTextView_->setVc(sharedAs<ui::ViewController>());
    view()->addSubview(inputTextView_);
    inputTextView_->addNotifition();
    const std::weak_ptr<QVFeedbackChatViewController> weak = sharedAs<QVFeedbackChatViewController>();
    // The bar is owned by this controller and keeps the block, so the capture is weak to avoid a
    // cycle.
    inputTextView_->setSendBlock([weak](const std::string& text, const std::vector<gfx::Image>& images) {
        if (const auto self = weak.lock()) self->sendMessage(text, images);
    });
    return inputTextView_;
}

// ---- Polling ----

void QVFeedbackChatViewController::startPolling() {
    // Several paths lead here, and a second timer would double the polling, so a running one is
    // kept.
    if (connectionTimer_) return;
    const std::weak_ptr<QVFeedbackChatViewController> weak = sharedAs<QVFeedbackChatViewController>();
    connectionTimer_ = fnd::Timer::scheduled(kPollInterval, true, [weak](fnd::Timer&) {
        if (const auto self = weak.lock()) self->actionTimerEvent();
    });
    // Polls at once rather than after the first two-second interval.
    connectionTimer_->fire();
}

void QVFeedbackChatViewController::stopPolling() {
    if (!connectionTimer_) return;
    connectionTimer_->invalidate();
    // Clearing the pointer is what lets startPolling() pass its guard again and makes isPolling()
    // answer false.
    connectionTimer_.reset();
}

void QVFeedbackChatViewController::actionTimerEvent() { fetchDownMore(); }

void QVFeedbackChatViewController::willForegroundEvent() { startPolling(); }

void QVFeedbackChatViewController::didEnterBackgroundEvent() { stopPolling(); }

// ---- Requests ----

std::optional<std::vector<QVChatMessage>> QVFeedbackChatViewController::messagesOf(const RequestResultPtr& result) {
    // The caller must have checked that the result and its data are present; both are dereferenced
    // here without a test.
    const auto& reply = *result->data;
    if (!QVFeedbackPushObject::replyAccepted(reply)) {
        toastChatRefusal(reply);
        return std::nullopt;
    }
    const auto data = reply.find("data");
    // An accepted reply without a message array gives an empty list, which differs from the
    // nullopt of a refusal: callers go on with the first and stop at the second.
    if (data == reply.end() || !data->is_array()) return std::vector<QVChatMessage>{};
    return fnd::modelsFromJson<QVChatMessage>(*data);
}

std::vector<QVChatMessage> QVFeedbackChatViewController::unseen(const std::vector<QVChatMessage>& messages) const {
    std::vector<QVChatMessage> fresh;
    for (const auto& message : messages) {
        const auto known = [&](const QVChatMessage& other) { return other.messageId == message.messageId; };
        // The second test catches repeats inside the same reply: with id 7 already in chats_, a
        // reply of 7, 8, 8 yields a single 8. The order of the reply is kept.
        if (std::none_of(chats_.begin(), chats_.end(), known) && std::none_of(fresh.begin(), fresh.end(), known))
            fresh.push_back(message);
    }
    return fresh;
}

void QVFeedbackChatViewController::fetchMsg() {
    const std::weak_ptr<QVFeedbackChatViewController> weak = sharedAs<QVFeedbackChatViewController>();
    RequsetManagerFeedback::fetchChatMessagesWithCompletionHandler(
        [weak](const RequestResultPtr& result) {
            const auto self = weak.lock();
            if (!self) return;
            if (!result || !result->data || !result->data->is_object()) return showToast(kChatRequestFailed);
            const auto& reply = *result->data;
            if (!QVFeedbackPushObject::replyAccepted(reply)) return toastChatRefusal(reply);
            const auto data = reply.find("data");
            if (data == reply.end() || !data->is_array()) return;
            // The first load replaces the list instead of merging into it, so the whole table is
            // reloaded afterwards.
            self->chats_ = fnd::modelsFromJson<QVChatMessage>(*data);
            self->tableView()->reloadData();
            // The scroll comes after the reload, because the table must know the last row before
            // it can move there. It is not animated, so the chat simply opens at its newest
            // message.
            if (!self->chats_.empty()) self->scrollToLastRow(false);
            // This has no effect when viewDidAppear() has already started the timer.
            self->startPolling();
        },
        category());
}

void QVFeedbackChatViewController::fetchUpMore() {
    // The oldest message held marks where the older page ends; with no messages the id sent is
    // empty.
    const std::string firstId = chats_.empty() ? std::string() : chats_.front().messageId;
    const std::weak_ptr<QVFeedbackChatViewController> weak = sharedAs<QVFeedbackChatViewController>();
    RequsetManagerFeedback::fetchChatMessagesWithOldMessageId(firstId, category(), [weak](const RequestResultPtr& result) {
        const auto self = weak.lock();
        if (!self) return;
        // The refreshing state ends before the reply is examined, so a failed or refused request
        // does not leave the spinner turning.
        endRefreshing(*self->tableView());
        if (!result || !result->data || !result->data->is_object()) return;
        const auto messages = messagesOf(result);
        if (!messages) return;
        const auto fresh = self->unseen(*messages);
        // Inserting the block in front keeps its own order: 3, 4 before 5, 6 gives 3, 4, 5, 6.
        // Every existing row moves down, hence the full reload.
        self->chats_.insert(self->chats_.begin(), fresh.begin(), fresh.end());
        self->tableView()->reloadData();
    });
}

void QVFeedbackChatViewController::fetchDownMore() {
    // One request for newer messages runs at a time. If a reply takes longer than the two-second
    // interval, the ticks in between are dropped, so requests with the same last id do not pile
    // up.
    if (isDownMoreRequesting_) return;
    isDownMoreRequesting_ = true;
    const std::string lastId = chats_.empty() ? std::string() : chats_.back().messageId;
    const std::weak_ptr<QVFeedbackChatViewController> weak = sharedAs<QVFeedbackChatViewController>();
    RequsetManagerFeedback::fetchChatMessagesWithLastMessageId(lastId, category(), [weak](const RequestResultPtr& result) {
        const auto self = weak.lock();
        if (!self) return;
        // Cleared ahead of the checks below, since an early return with the flag still set would
        // block every later poll.
        self->isDownMoreRequesting_ = false;
        if (!result || !result->data || !result->data->is_object()) return;
        const auto messages = messagesOf(result);
        if (!messages) return;
        // The first poll may answer with the conversation the first load brought: only new ids join.
        for (const auto& message : self->unseen(*messages)) {
            auto& table = *self->tableView();
            // The row count is read before the message joins chats_, so it equals the new
            // message's index: with 5 rows shown, the sixth message goes in at row 5. List and
            // table grow together, one message at a time, which keeps their counts equal after
            // each pass.
            const long row = table.numberOfRowsInSection(0);
            self->chats_.push_back(message);
            table.beginUpdates();
            table.insertRowsAtIndexPaths({ui::IndexPath{0, row}}, ui::TableViewRowAnimation::Bottom);
            table.endUpdates();
            self->scrollToLastRow(true);
        }
    });
}

// The text argument goes unused; the text is read from the bar's own text view. Pictures and text
// travel as two separate requests, so either can be accepted without the other.
void QVFeedbackChatViewController::sendMessage(const std::string&, const std::vector<gfx::Image>& images) {
    if (!images.empty()) {
        uploadImgs(images);
        // The pictures go with their upload; the bar keeps what its owner does not take.
        inputTextView()->clearImageViews();
    }
    // An empty text sends nothing, which lets pictures go out alone.
    if (!inputTextView()->textView()->text().empty()) uploadContent();
    inputTextView()->textView()->resignFirstResponder();
}

void QVFeedbackChatViewController::uploadContent() {
    const std::weak_ptr<QVFeedbackChatViewController> weak = sharedAs<QVFeedbackChatViewController>();
    RequsetManagerFeedback::uploadContent(inputTextView()->textView()->text(), category(),
                                          [weak](const RequestResultPtr& result) {
                                              const auto self = weak.lock();
                                              if (!self || !result || !result->data) return;
                                              if (!QVFeedbackPushObject::replyAccepted(*result->data)) return;
                                              // The field is emptied only after acceptance, so a
                                              // failed or refused upload leaves the user's text in
                                              // the bar.
                                              self->inputTextView()->textView()->setText("");
                                              self->fetchDownMore();
                                          });
}

void QVFeedbackChatViewController::uploadImgs(const std::vector<gfx::Image>& images) {
    const std::weak_ptr<QVFeedbackChatViewController> weak = sharedAs<QVFeedbackChatViewController>();
    RequsetManagerFeedback::uploadImgs(images, category(), [weak](const RequestResultPtr& result) {
        const auto self = weak.lock();
        // A failed or refused picture upload ends here without a message to the user.
        if (self && result && result->data && QVFeedbackPushObject::replyAccepted(*result->data)) self->fetchDownMore();
    });
}

void QVFeedbackChatViewController::scrollToLastRow(bool animated) {
    // Without this guard an empty list would ask for row -1.
    if (chats_.empty()) return;
    tableView()->scrollToRowAtIndexPath(ui::IndexPath{0, static_cast<long>(chats_.size()) - 1},
                                        ui::TableViewScrollPosition::Bottom, animated);
}

// ---- Table ----

long QVFeedbackChatViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(chats_.size());
}

std::shared_ptr<ui::TableViewCell> QVFeedbackChatViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVChatMessageViewCell>(
        table.dequeueReusableCellWithIdentifier(QVChatMessageViewCell::kReuseIdentifier));
    if (!cell) return nullptr;
    cell->setBackgroundColor(gfx::Color::clear());
    cell->contentView()->setBackgroundColor(gfx::Color::clear());
    // Cells are reused, so the delegate and the message are set each time a cell is handed out.
    cell->delegate = sharedAs<QVChatMessageViewCellDelegate>();
    // at() throws for a row outside the list, so every change to chats_ must be followed by a
    // reload or a matching row insertion.
    cell->setChatMessage(chats_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double QVFeedbackChatViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) {
    // The height is computed from the same message that the cell will show, so the two lookups
    // must use the same index.
    return QVChatMessageViewCell::heightOfCellOnTableView(table, chats_.at(static_cast<std::size_t>(indexPath.row)));
}

void QVFeedbackChatViewController::messageViewCellOnClickImageView(QVChatMessageViewCell& cell,
                                                                   const std::shared_ptr<ui::ImageView>& imageView) {
    // The browser is given the url from the cell's message, not the image already in the view.
    KRTPhotoBrowser::sharedInstance().showImageWithUrl(cell.chatMessage().url,
                                                       std::static_pointer_cast<ui::View>(imageView), 0);
}
