#pragma once

#include "comments/NeiyeCommentObj.h"
#include "platform/foundation/Error.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CommentTool;
class KRTInputTextView;
class PopupMenuView;
class QVCommentsTableViewCell;
class QVTableView;
namespace ui {
class Button;
class GestureRecognizer;
}  // namespace ui

// The full-screen comment page of one item (an article, a video, a picture, a mall item). The
// item's page hands over its comment engine and the item's identity; the page shows the engine's
// hot and newest comments, pages back through older ones, can open at a given comment, posts
// comments and replies from its input bar and offers share, favourites and text size in its
// top menu. Main thread only.
class KRTCommentViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    // Follow-up page loads after a refresh stop once this many were made.
    static constexpr std::int64_t kMostFollowUps = 6;

    ~KRTCommentViewController() override;
    void viewDidLoad() override;

    void setCommentTool(std::shared_ptr<CommentTool> tool) { commentTool = std::move(tool); }
    void setSegmentOption(std::int64_t option) { segmentOption = option; }
    void setShowId(std::int64_t id) { showId_ = id; }
    std::int64_t showId() const { return showId_; }

    // ---- Loading ----
    void refreshAction();
    void loadMoreAction();
    void getCommentEventWithRefreshState(bool refresh);
    void requestQuorvexAndJijingNewestCommentWithState(bool refresh);
    void requestLuxiangNewestCommentWithState(bool refresh);
    void currentPullviewFootViewLoadMoreState();
    void reloadTableView();
    void showAlertOnTableView();
    void requestFailWithError(const std::optional<fnd::Error>& error);
    // The index of the newest comment that is, or holds among its replies, the comment showId;
    // 0 when none does.
    std::int64_t floorFromArray(const NeiyeCommentList& comments) const;
    // The ids of the comments and of their replies at any depth, depth first in list order.
    static std::vector<std::string> discussIdsFromArray(const NeiyeCommentList& comments);
    void endRefresh();
    void NoMoreData();
    void resetNoMoreData();
    void showMJHeader();
    void hideMJHeader();
    void showMJFooter();
    void hideMJFooter();

    // ---- Votes and rows ----
    void requestCommentsSupportWithCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment,
                                              const std::shared_ptr<ui::Button>& supportBtn);
    void requestCommentsTreadWithCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment,
                                            const std::shared_ptr<ui::Button>& treadBtn);
    // The comment menus (row and quoted comment); answered by the menus' own component.
    void showQuotedCommentMenu(ui::GestureRecognizer& tap, const std::weak_ptr<QVCommentsTableViewCell>& cell);
    // The menus' seven actions (the edit menu's "commentItemCopy:" ... "commentItemStamp:").
    void commentItemCopy();
    void commentItemShare();
    void commentItemReply();
    void commentItemReport();
    void commentItemSpeek();
    void commentItemTop();
    void commentItemStamp();

    // ---- Posting ----
    void btnSendCommentEvent(const std::shared_ptr<ui::Button>& sender);
    // Forgets the reply target and the pending menu handler.
    void clearPageCommentState();

    // ---- Top menu ----
    void moreAction();
    void shareEvent();
    void collectEvent();
    bool haveCollectThisMessage();
    // The first entry of the list that is this item's, none when there is none.
    std::optional<fnd::Json> collectArrayWeatherContainTitleWith(const fnd::Json& list) const;
    std::string getChannelLabel();
    // The share address of the item (articles under "/web/").
    std::string commentShareURL() const;
    static std::string _appVersion();

    // ---- Table ----
    using ui::TableViewDelegate::responds;
    bool responds(ui::TableViewDataSource::Op op) const override { return ui::TableViewDataSource::responds(op); }
    long numberOfSectionsInTableView(ui::TableView& table) override;
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override;
    double tableViewHeightForFooterInSection(ui::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::shared_ptr<CommentTool> commentTool;
    std::int64_t segmentOption = 0;
    std::string filename;
    std::string stitle;
    std::string shareCurrentURL;
    std::string thumbnail;
    std::optional<std::string> neiyeLabels;
    std::int64_t requestCommentCount = 0;
    bool thisMessCollected = false;
    std::shared_ptr<QVTableView> tableView;
    std::shared_ptr<KRTInputTextView> inputBox;
    std::shared_ptr<PopupMenuView> popView;
    // The comment the next post answers (kept under "CommentsMenuDidReplyBlockKey").
    std::shared_ptr<NeiyeCommentObj> commentsMenuDidReplyComment;
    // The action handler of the comment menu that shows ("CommentsMenuDidSelectBlockKey").
    std::function<void(int action)> commentsMenuDidSelectBlock;

protected:
    KRTCommentViewController() = default;
    friend class ui::ViewController;

private:
    void buildTable();
    void buildInputBar();
    void newestLoaded(bool jijin);
    void newestFailed(bool jijin, const std::optional<fnd::Error>& error);
    void jumpToShownComment();
    void installCellHandlers(QVCommentsTableViewCell& cell);
    void commentPosted(bool wasReply, bool hadNewest);
    void showPageToast(const std::string& text);
    bool isArticle() const;
    std::shared_ptr<NeiyeCommentObj> commentAtIndexPath(const ui::IndexPath& indexPath) const;
    void popMenuItemTapped(PopupMenuView& menu, const std::shared_ptr<ui::Button>& button);
    void chooseCommentMenuItem(int action);

    std::int64_t showId_ = 0;
};
