#pragma once

#include "account/QVChatMessage.h"
#include "account/QVChatMessageViewCell.h"
#include "net/RequestResultObj.h"
#include "platform/graphics/Image.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/SettingBaseViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fnd {
class Timer;
}
class KRTBBSInputTextView;
class QVTableView;

// "意见反馈": the conversation with the support service, kept by the service under the device
// id. Older messages come with a pull at the top, newer ones with a poll every two seconds while
// the screen is on view; the user sends texts and pictures.
class QVFeedbackChatViewController : public SettingBaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public QVChatMessageViewCellDelegate {
public:
    static constexpr double kPollInterval = 2.0;
    static constexpr double kInputBarHeight = 44;

    ~QVFeedbackChatViewController() override;
    std::string className() const override { return "QVFeedbackChatViewController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    const std::vector<QVChatMessage>& chats() const { return chats_; }
    // Every request of the chat uses the category "0", whatever an opener set.
    std::string category() const { return "0"; }
    void setCategory(const std::string& category) { category_ = category; }
    bool isDownMoreRequesting() const { return isDownMoreRequesting_; }
    bool isPolling() const { return connectionTimer_ != nullptr; }

    const std::shared_ptr<QVTableView>& tableView();
    const std::shared_ptr<KRTBBSInputTextView>& inputTextView();

    void fetchMsg();
    void fetchUpMore();
    void fetchDownMore();
    void uploadContent();
    void uploadImgs(const std::vector<gfx::Image>& images);
    // The input bar's send: pictures first, then the text, then the keyboard goes away.
    void sendMessage(const std::string& text, const std::vector<gfx::Image>& images);
    void actionTimerEvent();
    void willForegroundEvent();
    void didEnterBackgroundEvent();

    // ---- Table ----
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // ---- Cells ----
    bool responds(QVChatMessageViewCellDelegate::Op) const override { return true; }
    void didClickedButtonOnMessageViewCell(QVChatMessageViewCell&) override {}
    void messageViewCellOnClickImageView(QVChatMessageViewCell& cell,
                                         const std::shared_ptr<ui::ImageView>& imageView) override;

protected:
    QVFeedbackChatViewController() = default;
    friend class ui::ViewController;

private:
    void startPolling();
    void stopPolling();
    // A reply of the message calls: its messages, or none after telling the user why not.
    static std::optional<std::vector<QVChatMessage>> messagesOf(const RequestResultPtr& result);
    // Adds the messages not yet in the conversation (by id), at the end or at the top.
    std::vector<QVChatMessage> unseen(const std::vector<QVChatMessage>& messages) const;
    void scrollToLastRow(bool animated);

    std::vector<QVChatMessage> chats_;
    std::string category_ = "0";
    bool isDownMoreRequesting_ = false;
    std::shared_ptr<fnd::Timer> connectionTimer_;
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<KRTBBSInputTextView> inputTextView_;
};
