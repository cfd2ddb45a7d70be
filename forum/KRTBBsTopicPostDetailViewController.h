#pragma once

#include "forum/KRTBBSModel.h"
#include "forum/KRTBBSPostModel.h"
#include "net/HttpClientParam.h"
#include "news/KRTNewsVoteModels.h"
#include "platform/ui/alert/PopupMenu.h"
#include "platform/ui/gesture/GestureRecognizerDelegate.h"
#include "platform/ui/table/IndexPath.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "platform/ui/web/WebViewDelegate.h"
#include "ui/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {
class Image;
}
namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class ScriptBridge;
class View;
class WebView;
}  // namespace ui
class KRTBBSInputTextView;
class KRTBBSTopicPostDetailUITableViewCell;
class KRTBBsTopicPostDetailHeadView;
class KRTNewsVoteView;
class QVLabel;
class QVTableView;

// One forum topic: the head area (topic head view, the head post as a local web page, its poll
// and the up, down and report buttons), then "热门跟帖" when the server has hot replies, then
// "最新跟帖" ten to a page, loaded further at the end. The reply bar sits at the bottom; taps on
// posts open popup menus with votes, reply, share, copy, read aloud and report. The bar's right
// end shows the topic's board and opens it.
//
// The operations of each concern live in their own file: the list and its answers
// (KRTBBsTopicPostDetailViewController.cpp), the head area and its page (...Head.cpp), replying
// (...Reply.cpp), and the actions and menus (...Actions.cpp).
class KRTBBsTopicPostDetailViewController : public BaseViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public ui::WebViewDelegate,
                                            public ui::GestureRecognizerDelegate,
                                            public ui::PopupMenuDelegate,
                                            public HttpClientParam {
public:
    static constexpr const char* kCellIdentifier = "KRTBBSTopicPostDetailUITableViewCellIdentifier";
    static constexpr long kWebViewTag = 10000;
    static constexpr long kHeadAreaTag = 100000;

    std::string className() const override { return "KRTBBsTopicPostDetailViewController"; }
    ~KRTBBsTopicPostDetailViewController() override;

    long tid() const { return tid_; }
    void setTid(long tid) { tid_ = tid; }
    // The reply floor the page scrolls to once after the first answer; none when not set.
    std::optional<long> jumpToPosition() const { return position ? std::optional<long>(position) : std::nullopt; }
    void setJumpToPosition(long floor) { position = floor; }

    // ---- Lifecycle ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

    // ---- The list (topic page) ----
    void initVar();
    void configNavigation();
    void initTableView();
    void refreshAction();
    void loadMoreAction();
    // Asks again for the page last received (the first before any answer); only a first page's
    // answer is taken, as a later page joins the list only after the page before it.
    void fetchTopicPostsData();
    void fetchHotPostDatas();
    void endRefresh();
    void NoMoreData();
    void resetNoMoreData();
    void rightViewAction();
    void ascTouch(const std::shared_ptr<ui::Button>& button);

    // ---- The head area and its page ----
    void initTableViewHeadView();
    std::string createNewsHTML(const std::string& message) const;
    void addJavascriptBridge();
    void removeJaveScriptBridge();
    void observeContentSize();
    void webViewDidFinishLoad(ui::WebView& webView) override;
    bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView& webView, const fnd::UrlRequest& request,
                                                         ui::WebViewNavigationType type) override;

    // ---- Replying ----
    void initInputBox();
    void sendReply(const std::string& text, const std::vector<gfx::Image>& images);
    void replyToPost(const std::shared_ptr<KRTBBSPostModel>& post, const ui::IndexPath& indexPath);
    // The reply bar's hint (its text view's placeholder label when it has one).
    void setReplyPlaceholder(const std::string& text);
    const std::string& replyPlaceholder() const { return replyPlaceholder_; }
    bool paramLegal() const override { return true; }
    std::vector<HttpClientUploadParam> uploadArray() const override;
    bool responds(HttpClientParam::Op op) const override { return op == HttpClientParam::Op::UploadArray; }

    // ---- Actions and menus ----
    void mainViewTapAction(ui::GestureRecognizer& tap);
    void showQuoteMenu(ui::GestureRecognizer& tap, const std::shared_ptr<KRTBBSTopicPostDetailUITableViewCell>& cell);
    void popupMenuDidDisappear(ui::PopupMenu& menu) override;
    ui::PopupMenuItem itemWithName(const std::string& name, void (KRTBBsTopicPostDetailViewController::*sel)());
    bool canPerformAction(const std::string& action, const std::shared_ptr<void>& sender);
    void supportTouch();
    void opposeTouch();
    void supportTouch(const std::shared_ptr<ui::Button>& button);
    void opposeTouch(const std::shared_ptr<ui::Button>& button);
    void reportMainPressed();
    void actionPraisePressed();
    void actionOpposPressed();
    void actionReplyPressed();
    void actionSharePressed();
    void actionCopyPressed();
    void actionVoicePressed();
    void actionReportPressed();
    void shareActionWithCutView(const std::shared_ptr<ui::View>& view);
    void collectTouch(const std::shared_ptr<ui::Button>& button);
    void forumVote(const std::vector<std::string>& options);
    void replyVote(const std::shared_ptr<KRTBBSPostModel>& post, const std::string& doWhat,
                   const std::shared_ptr<ui::Button>& button);

    // ---- Table ----
    using ui::TableViewDataSource::responds;
    using ui::TableViewDelegate::responds;
    using ui::WebViewDelegate::responds;
    using ui::GestureRecognizerDelegate::responds;
    long numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // The user's own scroll ends the following of a floor jumped to.
    void scrollViewWillBeginDragging(ui::ScrollView&) override { jumpedFloor_.reset(); }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer&,
                                                                             ui::GestureRecognizer&) override {
        return true;
    }
    bool responds(ui::GestureRecognizerDelegate::Op op) const override {
        return op == ui::GestureRecognizerDelegate::Op::GestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer;
    }

    // ---- State (read by tests and the other parts of the page) ----
    std::shared_ptr<KRTBBSInputTextView> inputBox;
    std::shared_ptr<QVTableView> tableView;
    std::vector<std::shared_ptr<KRTBBSPostModel>> topicPosts;
    std::vector<std::shared_ptr<KRTBBSPostModel>> hotPosts;
    std::shared_ptr<KRTBBsTopicPostDetailHeadView> tableHeadView;
    std::shared_ptr<ui::View> mainV;
    std::shared_ptr<ui::Button> supportButton;
    std::shared_ptr<ui::Button> opposeButton;
    std::shared_ptr<ui::Button> reportButton;
    std::shared_ptr<KRTBBSPostModel> headBbsPostModel;
    long currentPage = 1;
    long perPageNum = 10;
    std::int64_t currentPid = -1;
    std::vector<gfx::Image> currentimageArray;
    bool isRefreshHeadView = true;
    bool isHaveHotPosts = false;
    std::int64_t isFav = 0;
    std::optional<ui::IndexPath> indexPath;
    std::shared_ptr<KRTBBSPostModel> childPostModel;
    std::string orderby;
    bool isLinkClicked = false;
    std::shared_ptr<ui::ImageView> rightImgView;
    std::shared_ptr<QVLabel> rightLabel;
    long position = 0;
    std::int64_t lastPid = 0;
    std::shared_ptr<ui::PopupMenu> popupMenu;
    bool didClickOrder = false;
    std::shared_ptr<KRTNewsVoteView> voteView;
    std::optional<KRTNewsVoteModels> voteModels;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<ui::ScriptBridge> bridge;
    bool isLoadFinsh = false;
    // The row the list jumped to, while the user has not touched the list since.
    std::optional<ui::IndexPath> jumpedFloor_;
    // The separator line before the report button.
    std::shared_ptr<ui::View> reportLine;

protected:
    KRTBBsTopicPostDetailViewController() = default;
    friend class ui::ViewController;

private:
    // Asks for one page of replies; the page number is kept only once that page has arrived.
    void requestTopicPage(long page);
    void answerTopicPage(long page, int state, HttpClient& client);
    // The first page, or the page after the one last received.
    bool continuesTheList(long page) const;
    // Scrolls "最新跟帖" to the reply of `position` among the answer's floors (row 0 when none), once.
    void jumpToFloor(const std::vector<std::string>& floors);
    // The head post above the replies changed its height: a floor jumped to stays in sight unless
    // the user has moved the list since.
    void keepJumpedFloorInSight();
    // A row's picture arrived: the rows are measured again once in this turn of the loop, however
    // many pictures arrive in it.
    void updateRowHeightsSoon();
    std::shared_ptr<KRTBBSPostModel> postAt(const ui::IndexPath& indexPath) const;
    // The seven items of the reply and quote menus, shown at a point of the navigation view.
    void showPostMenu(gfx::Point at);
    gfx::Rect menuTarget(gfx::Point inNavigationView);
    void addHeadButtons(double width);
    void attachHeadPage();
    void detachHeadPage();
    // The post a reply or quote menu acts on: the quoted post, else the visible cell's.
    std::shared_ptr<KRTBBSPostModel> menuPost() const;
    std::shared_ptr<KRTBBSTopicPostDetailUITableViewCell> cellAtIndexPath() const;
    void menuVote(const std::string& doWhat);
    void headVote(const std::string& doWhat, const std::shared_ptr<ui::Button>& button);
    // A vote request; an accepted one raises the button's count, -1 opens the login page when asked.
    void sendVote(const KRTBBSPostModel& post, const std::string& doWhat, const std::shared_ptr<ui::Button>& button,
                  bool loginOnRefusal);

    long tid_ = 0;
    std::string replyPlaceholder_;
    // The open reply or quote menu (the head post menu is `popupMenu`).
    std::shared_ptr<ui::PopupMenu> rowMenu_;
    // The head page's bridge, observer and delegate were let go when the page went off screen.
    bool headPageDetached_ = false;
    // Counts refreshes: a page or hot-reply answer asked for before the last refresh is dropped.
    std::uint64_t pageGeneration_ = 0;
    bool rowHeightsUpdatePosted_ = false;
};
