#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/date/Date.h"
#include "platform/graphics/Geometry.h"
#include "account/AuthQQDelegate.h"
#include "coins/QVPopRewardViewDelegate.h"
#include "comments/NeiyeCommentObj.h"
#include "match/QVHeadNBALiveView.h"
#include "schedule/PXNMatchScoreHelper.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/gesture/GestureRecognizerDelegate.h"
#include "ui/BaeScrollViewController.h"
#include "ui/DWBtnSelectView.h"
#include "ui/PullTableView.h"
#include "ui/ScreensByName.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BarrageDataManager;
class ChannelDownItem;
class CommentTool;
class InCellVideoPlayerView;
class InputTextView;
class KRTMelangeMaster;
class NeiyeGuessView;
class PopItem;
class PopupMenuView;
class QVPopRewardView;
class QVBifenHeadV;
class CoinUserInfo;
class GuessElement;
class GuessItem;
struct KRTBannerItem;
class DetailRoomChooser;
class DetailTableAnswers;
class QVCommentsTableViewCell;
class NeiyeRule;
class QVHeadNBALiveView;
class BifenView;
class FootballTongjiView;
class FootballLiveUpView;
class KRTNewsVoteView;
class RequestResultObj;
namespace fnd {
struct Error;
class Semaphore;
class Timer;
}  // namespace fnd
namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class ActionSheetDelegate;
class AlertViewDelegate;
class WebViewDelegate;
class Button;
class ScriptBridge;
class TableViewCell;
struct IndexPath;
class GestureRecognizer;
class ImageView;
class TableView;
class WebView;
}  // namespace ui

// The inside page: the one screen on which every live match, video item and news item opens.
// Callers set the item's link (and what else they know) before pushing it; the page takes its
// kind from the link, loads the item's JSON (and, for matches, the match file), builds the item
// head and one page per tab, and follows the match's score with its own poller.
//
// The page is one class whose operations are spread over files by what they do: opening and
// content (QVDetailViewController.cpp, ...Content.cpp), the item head (...Head.cpp), tabs and
// pages (...Tabs.cpp), and the steps built with the rest of the page in the other files.
class QVDetailViewController : public BaeScrollViewController,
                               public DWBtnTitleDelete,
                               public PXNMatchScoreHelperDelegate,
                               public PullTableViewDelegate,
                               public QVHeadNBALiveDelegate,
                               public QVPopRewardViewDelegate,
                               public UserNameChangeDelegate,
                               public ui::GestureRecognizerDelegate,
                               public ScreenParameters {
public:
    // The pushed match or item: "link" (its address on the content host), "type" (the push's
    // "live", "video" or "news") and "matchID".
    void setScreenParameters(const fnd::Json& parameters) override;
    enum Kind : std::int32_t { kLive = 0, kVideo = 1, kNews = 2, kOther = 3 };

    ~QVDetailViewController() override;

    // ---- Opening ----
    // Stores the link as `filename` and takes the kind from it; `type` is not used for that.
    void setNeiyeLinkURL(const std::string& link, long type);
    // The kind of an item link, storing nothing.
    static std::int32_t getClickLinkURLType(const std::string& link);
    void setMatchID(const std::string& value) { matchID = value; }
    void setNeiyeLabels(const std::string& labels) { neiyeLabels = labels; }
    void setIsImortantChannel(bool important) { isImortantChannel = important; }
    void setNormalFilename(const std::string& name) { normalFilename = name; }
    void setLuxiangNeiyeWithURL(const std::string& url) { neiyeUrlOverLuxiang = url; }
    // Opens the page at a given comment.
    void setFloor(std::int64_t floor, std::int64_t showId);
    // A row of the finished-matches page (`saishi_id`, `model`, `url`).
    void setNeiyeOverLinkObjInfo(const fnd::Json& row);
    std::int64_t floor() const { return floor_; }
    std::int64_t showId() const { return showId_; }
    bool scrollToAssignCommentPosition() const { return scrollToAssignCommentPosition_; }

    // ---- Content ----
    void viewDidLoad() override;
    // A tap on the first-run guide laid over the window removes it.
    void defaultImageTap(ui::GestureRecognizer& tap);
    void requestNeiyeContentWithURLStr(const std::string& url);
    void requestNeiyeContentForAddWithMatchID(std::int64_t matchId, const fnd::Json& dataDic);
    void m245_requestNeiyeContentForAddWithMatchID(std::int64_t matchId);
    void m245_requestNeiyeContentWithURLStr(const std::string& url);
    void requestFailWithError(const std::optional<fnd::Error>& error);
    std::string currentNeiyeURL() const;
    const fnd::Json& currentLinkList() const;
    void updateRefreshTime();
    bool responds(PXNMatchScoreHelperDelegate::Op op) const override;
    using DWBtnTitleDelete::responds;
    using ui::ScrollViewDelegate::responds;
    void scoreDidFinishedWithMatchEntity(const std::shared_ptr<MatchLinkInfo>& entry) override;
    static std::string stringIsNULL(const std::optional<std::string>& text) { return text.value_or(""); }
    static std::string _appVersion();
    // The match file's address for a match id.
    std::string matchFileURL(std::int64_t matchId) const;

    // ---- Item head ----
    void createSignalScrollVWithDic(const fnd::Json& dic);
    void creatSingleInView(const std::shared_ptr<ui::View>& view, const fnd::Json& dic, bool isOverLuxiang);
    // The poll under a news body, placed at `top` inside `view` when the vote host answers.
    void requestNewsVoteWithView(const std::shared_ptr<ui::View>& view, double top);
    // Sends a vote (path: poll id "/" option id) and shows its outcome.
    void sendNewsVote(const std::shared_ptr<ui::Button>& sender, const std::string& path);
    static std::string newsVoteClickURL(const std::string& base, const std::string& pollId, const std::string& optionId);
    // The pre-match switch to the guess tab, given the seconds until the match starts.
    void switchToGuessBeforeMatch(double secondsToStart);
    // The server clock's seconds since 1970 (none on failure); a synchronous GET for a global queue.
    static std::optional<double> serverClockTimestamp(const std::string& urlDomain);

    // ---- Tabs and pages ----
    void initScrollViewWithFrame(const gfx::Rect& frame) override;
    void creatHeadSwitchBtns();
    std::vector<std::shared_ptr<ui::View>> createScrollContentViews();
    void btnSelectIndexAction(long index) override;
    void scrollPageEventIndex(std::int64_t index);
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;
    void pushToVideoVCWithURL(const std::string& url, const std::string& title);
    void didReceiveMemoryWarning();
    // A link tapped inside a rich-text row: emoticons go to the comment picture host.
    void openRichTextLink(const std::string& link);
    // The tab titles the page's content asks for, in order.
    std::vector<std::string> headSwitchTitles() const;

    // ---- Steps built with the rest of the page (timers, tab switch, text live, reloads) ----
    void currentMatchPlayingState();
    void neiyeLivingDateFormate(const std::string& text);
    bool isNBALiveTextShow() const { return isTextLive; }
    void startUpdateTimer();
    void stopUpdateTimer();
    // One tick of the update timer.
    void timerScore();
    // Seconds between ticks: text-live pages poll faster.
    double updateTimerInterval() const;
    // Brings a fetched text-live batch (`delivered` entries) into the text-live table and the head.
    void mergeLiveTextBatch(std::size_t delivered, bool newer);
    void creatLivingHeadViewWithDic(const std::optional<fnd::Json>& dic, const std::optional<std::string>& state);
    void currentDefaultSegmentOpention();
    void scrollEndUpdateTable();
    bool isNewInsidePages() const;
    void adjustInputTextVFrameWithPullView(const std::shared_ptr<ui::TableView>& table);
    void liveTextFeedbackConfig();
    void liveTextTimerWithState(int state);
    void reloadTableViewData();
    bool disableComment() const;
    void setSwitchBtnCommentBtnNumSmallSizeWithValue(const std::optional<std::string>& count, bool isVideo);
    void createNavBar();
    void creatInputCommentBox();
    void getCommentEventWithRefreshState(int state);
    void requestNeiyePinDaoRuleAndCreatDic(const fnd::Json& dic);
    void createOverMatchScrollVWithDic(const fnd::Json& dic);
    double creatSignalCellWithDict(const fnd::Json& dict, const std::shared_ptr<ui::View>& mainV, bool isOverLuxiang);
    void createNewsZhanbaoWithHTML();
    void actionRewardAction();
    void startBarrageWithDic(const fnd::Json& dic);
    void requestBannerWithUrl(const std::string& url);
    void pullTableViewDidTriggerRefresh(PullTableView& table) override;
    void pullTableViewDidTriggerLoadMore(PullTableView& table) override;
    // End the current table's load-more footer or pull header with a toast.
    void delayToAlertNoMoreComment();
    void delayToHiddenPullRefresh();

    // Appearing, leaving and the background; tab switch, first loads and the input bar.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void enterBackground();
    void enterForeground();
    // The shell's "EnterBackGroundLongTime": back to the first tab, which refreshes.
    void activeFormBackGround();
    void shouldRefreshBannerAction();
    // The login screen's callbacks: a signed-in user gets the guess tab loaded again.
    void userNameLoginFinish() override;
    void userNameLoginOut() override {}
    void backEvent();
    bool canBecomeFirstResponder() const override { return true; }
    bool resignFirstResponder() override;
    void currentPullviewFootViewLoadMoreState();
    void updateBifenData();
    // Steps of other parts of the page that these call.
    void requestNeiyeZhanbaoWithURL(const std::string& url);
    void requestGuessData();
    void rightMenu();
    void rightCommentBtnClick();
    std::shared_ptr<ui::Button> rightCommentBtn;
    // Base of the statistics web pages ("/match/%@.html").
    std::string statsWebBase;

    // ---- Score heads, support votes, the channel sheet, the link rule and the video signals ----
    std::shared_ptr<QVBifenHeadV> headBifenView;
    // The last link rule received for the page, and the semaphore through which the channel
    // button waits for a rule still under way (dropped when the page is left for good).
    std::shared_ptr<NeiyeRule> ruleInfo;
    std::shared_ptr<fnd::Semaphore> ruleSemaphore;
    // The live links the channel sheet shows now: the rule applied to a copy of LiveListLinkArr.
    fnd::Json liveSheetLinkArr = fnd::Json::array();
    std::shared_ptr<ui::ActionSheetDelegate> liveChannelSheetHandler;
    void creatBiFenHeadViewWithType(bool single);
    void creatNBALiveTextView();
    void leftIconTapped(ui::GestureRecognizer& tap) override;
    void rightIconTapped(ui::GestureRecognizer& tap) override;
    // Height of the tab bar placed under a head.
    static double tabBarHeightUnderHead();
    // The tab bar at `top` and the paged container under it.
    void layoutTabsUnderHeadAt(double top);
    static std::string teamLogoURL(const std::string& logoName, bool basketball);
    // The basketball head's logos and names, from the match info or else from the title.
    void fillBasketballHead();
    // An address on the vote host (plain HTTP unless the configured host names its scheme).
    static std::string teamSupportURL(const std::string& pathAndQuery);
    void requestTeamSupportCounts();
    void supportAction(bool home, const std::shared_ptr<ui::Button>& button);
    // The channel button of either head: waits for the link rule (at most 5 s), then lists the
    // live links filtered by it.
    void liveChannelAction(bool fromPlainHead);
    void showLiveChannelSheet(const fnd::Json& entries);
    std::string clubPageURL(bool home) const;
    void openClubPage(bool home);
    // The player page of the statistics web host for a player of `team` (the statistics views'
    // player callbacks).
    std::string playerPageURL(const std::string& team, const std::string& player) const;
    void openPlayerPage(const std::string& team, const std::string& player);
    // Pushes the in-app browser on a page of the statistics web host.
    void openStatisticsPage(const std::string& url);
    // Applies ruleInfo to a link list in place; nothing without a rule.
    void dealWithRuleForLinkArray(fnd::Json& list) const;
    // The form of the link-rule request.
    fnd::Json pinDaoRuleParameters() const;
    void handlePinDaoRuleReply(const std::shared_ptr<RequestResultObj>& result);
    void requestGetVideoStreamingTypeWithURLStr(const std::string& url, const fnd::Json& parameter,
                                                const fnd::Json& downPathArr, const std::string& titleVideo);
    void requestVideoWithURL(const std::string& path);
    // ---- Link clicks and playback ----
    void btnLinkClickEvent(const std::shared_ptr<ui::Button>& sender);
    // Classifies and opens the link at the control's tag (of the live sheet's list when isLiveBtn).
    void linkClickEvent(const std::shared_ptr<ui::Button>& sender, bool isLiveBtn);
    // Offers the pressed row's link to the system browser (at the press's beginning only).
    void linkLongEvent(ui::GestureRecognizer& press);
    // Plays a signal answer by its "type".
    void videoPathWithDic(const fnd::Json& dic, const fnd::Json& downPathArr, const std::string& originURL);
    void openWebPlayVideoWithDownSourceArr(const fnd::Json& sourceArr, const std::string& backURL, bool isToPlayVideo);
    void CloseVideoPlayer();
    // The link policy of the page's web views: tapped links go to the router, not into the view.
    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, const std::string& url, int navigationType);
    // The "match" answer: the page at `url` is fetched off the main thread and the stream address
    // taken from it with `pattern` (group 1, backslashes removed).
    void playScrapedStream(const std::string& url, const std::string& pattern, const std::string& originURL);
    // The stream address a scraped page holds, or "" (no match, a bad pattern or the time limit).
    static std::string scrapedStreamAddress(const std::string& page, const std::string& pattern);
    // The form of the signal service's request for a link.
    fnd::Json signalServiceParameters(const std::string& address, const std::string& name) const;
    std::string getChannelLabel() const;
    // The name and address of the last chosen link.
    std::string clickShareTite;
    std::string requestURL;
    // Step 2 of the classification: "cntvcbox://" links go to the TV player app.
    void openTvPlayerApp();
    void openClientApp(const fnd::Json& dic);
    void openRecommendedClientApp(const fnd::Json& dic);
    void openTvChannel(const fnd::Json& dic);
    // Opens an address outside the app when it is a web address; others are refused.
    static bool openInSystemBrowser(const std::string& address);
    // The page's current sheet and alert answers (one of each at a time).
    std::shared_ptr<ui::ActionSheetDelegate> pageSheetHandler;
    std::shared_ptr<ui::AlertViewDelegate> pageAlertHandler;

    // ---- Signal views ----
    void createVideoSignalWithDict(const fnd::Json& dict);
    // The banner of a video banner row plays inside the row.
    void videoPlayAction(ui::GestureRecognizer& tap);
    // A head's title: "title" becomes stitle and neiyeHeadTitle, a non-empty "match_title" the
    // shown title (neiyeHeadTitle only); the match date comes from "createtime" when unknown and
    // the begin time from it and "match_time". Returns the title to show.
    std::string takeHeadTitleAndDate(const fnd::Json& dict);
    // The time line of a head: "createtime" (with "from_name" on news pages), this year left out.
    std::string neiyeTimeLine(const fnd::Json& dict) const;
    // The last row requests: highlights or video rows, and replay rows.
    fnd::Json dictJijinSignal;
    fnd::Json dictLuxiangSignal;
    std::shared_ptr<ui::View> dictJijinSignalView;
    std::shared_ptr<ui::View> dictLuxiangSignalView;
    std::shared_ptr<ui::View> scrollOverLuxiang;
    // The list the rows of a head (a view the rows were built into) were last built from, for
    // the in-row video; empty for a view that is no longer a head.
    const fnd::Json& signalRowsListOfHead(const ui::View* head) const;
    // One row of the signal rows at `y`; returns the row's content height.
    double buildSignalRow(const std::shared_ptr<ui::View>& mainV, const fnd::Json& entry, long index, double y,
                          double unit);

    // ---- Item and page state ----
    std::string filename;
    std::int32_t viewCtrlType = kOther;
    std::string neiyeUrl;
    std::string neiyeUrlOverLuxiang;
    std::string matchID;
    std::string normalFilename;
    std::string neiyeLabels;
    bool isImortantChannel = false;
    fnd::Json resultDic;
    fnd::Json neiyeContentAddResult;
    std::string matchFormatDate;
    bool isTextLive = false;
    std::string thumbnail;
    fnd::Json rooms;
    fnd::Json selectRoom;
    fnd::Json league;
    std::string logoHost;
    std::string logoVisit;
    bool havingDownLoadBtn = false;
    std::string shareCurrentURL;
    std::map<std::string, fnd::Date> dateRequestDic;
    std::shared_ptr<CommentTool> commentTool;
    NeiyeCommentList roomCommentList;
    bool isCanShowNotDataBackground = false;
    std::shared_ptr<ui::ImageView> neiyeDefaultGuideView;
    std::string stitle;
    std::string neiyeHeadTitle;
    std::optional<fnd::Date> neiyeLivingBeginTime;
    std::optional<std::string> HTMLTongJi;
    std::optional<std::string> HTMLZhanBao;
    std::optional<std::string> HTMLShouFa;
    std::optional<std::string> urlGuess;
    std::optional<std::string> urlCaipiao;
    std::optional<std::string> HTMLContentNews;
    fnd::Json listLinkArr = fnd::Json::array();
    fnd::Json LiveListLinkArr = fnd::Json::array();
    fnd::Json overMatchLinkList = fnd::Json::array();
    bool isPushing = false;
    std::int64_t currentOpention = 0;
    // Set once the page switched to the guess tab by itself, or when that switch is not wanted.
    bool KChannelNBAMatchAutoScrollToGuessKey = false;
    // Kept for callers; nothing on the page reads or sets it.
    bool defaultGuessItem = false;

    // ---- Views ----
    std::shared_ptr<DWBtnSelectView> switchBtn;
    std::shared_ptr<PullTableView> pullV;
    std::shared_ptr<ui::View> scrollSignalV;
    std::shared_ptr<ui::WebView> webViewNews;
    std::shared_ptr<InputTextView> inputBox;
    std::shared_ptr<QVHeadNBALiveView> headNBALiveView;
    std::shared_ptr<BifenView> bifenV;
    std::shared_ptr<FootballTongjiView> tongjiFootballView;
    std::shared_ptr<FootballLiveUpView> shoufaFootballView;
    std::shared_ptr<ui::Button> rewardButton;
    std::shared_ptr<KRTNewsVoteView> newsVoteView;
    std::shared_ptr<PXNMatchScoreHelper> scoreHelper;
    std::shared_ptr<fnd::Timer> updateTimer;

    // ---- Settings ----
    // Base of the match files ("/json/match/%ld.htm"): the main content host's built-in
    // address, not the configured domain.
    std::string matchFileBase;
    // Base of the emoticon pictures of rich-text rows.
    std::string commentImageBase;
    // Base of the poll pages ("/vote/show", "/vote/click/").
    std::string voteBase;

    // ---- Text live on the page and its rows, the table's comment sections, reload, comment
    // counts and locating, comment rooms, banner rows and pull to refresh ----
    // Connects (on) or cuts (off) the text-live socket of a text-live page that owns the feed.
    void socketLiveTextSwitch(bool on);
    // The shared socket client holds this page's handlers (one page at a time does).
    bool ownsLiveTextFeed() const;
    // Installs the page's handlers on the shared client and connects it: the page owns the feed.
    void startLiveTextFeed();
    // The owner cleans the shared client (cut off, handlers removed); other pages leave it alone.
    void releaseLiveTextFeed();
    // The socket feed's handlers: a batch of entries (newer at the top or older at the end) and
    // the link state (0 connecting, 1 open, 2 failed, 3 cut off, 4 delivered).
    void liveTextSocketDidReceive(std::size_t delivered, bool newer);
    void liveTextSocketLinkState(std::int64_t state);
    // The news web view's content size changed: the web view, the poll and the table header follow.
    void observeValueForKeyPath();
    void addJavascriptBridge();
    void removeJaveScriptBridge();
    // The page's ordered teardown, run when it is released.
    void deallocTeardown();
    // The table of page 0 (the text-live table on text-live pages).
    std::shared_ptr<PullTableView> liveTextTable() const;
    // The page's own answers to a table's questions (sections, rows, headers, footers, taps).
    void answerTableQuestions(PullTableView& table);
    long numberOfSectionsInTableView(ui::TableView& table);
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section);
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath);
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath);
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section);
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section);
    double tableViewHeightForFooterInSection(ui::TableView& table, long section);
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& table, long section);
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath);
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath);
    // A text-live row's link (kind 0), guess pointer (1) or picture (2).
    void liveTextRowTapped(const std::optional<std::string>& link, int kind, ui::View& view, std::int64_t imgMode);
    // Only http and https addresses are opened outside the app.
    static bool isWebAddress(const std::string& address);
    // Link clicks, pictures, guesses and login from the page's rows.
    void clickLinkToOpenNeiyeChannelWithURL(const std::string& url);
    void clickImageVPopToFullScreenViewWithImageList(const std::vector<std::string>& imageList,
                                                     const std::vector<std::shared_ptr<ui::View>>& clickImageV);
    void clickGuessItemEventWithUserInfo(const std::shared_ptr<CoinUserInfo>& userInfo,
                                         const std::shared_ptr<GuessItem>& item,
                                         const std::shared_ptr<GuessElement>& element);
    void pushToGuessRuleViewController();
    void pushLoginPage(const std::string& title);
    // The comment a row of a comment section shows, or none.
    std::shared_ptr<NeiyeCommentObj> commentAtIndexPath(int option, const ui::IndexPath& indexPath);
    std::string roomHeaderTitle() const;
    bool roomFooterHidden(int option) const;
    // Comment rooms.
    bool isRoomMode() const;
    void getRoomCommentData();
    void postRoomInfoToServiceWithRoom(const fnd::Json& room);
    void actionRoomSelect(long tag);
    void actionAlertRoom();
    long getRoomIndex() const;
    static std::string roomSwitchURL(const std::string& host, const fnd::Json& roomId);
    // Comment loading.
    void requestCommentsSupportWithCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment,
                                              const std::shared_ptr<ui::Button>& supportBtn);
    void requestCommentsTreadWithCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment,
                                            const std::shared_ptr<ui::Button>& treadBtn);
    void requestQuorvexAndJijingNewestCommentWithState(int state);
    void requestLuxiangNewestCommentWithState(int state);
    // Table reload, comment locating and counts.
    // The stored comment page that holds a floor: (floor - 1) / section size, the fraction dropped.
    static std::int64_t commentPageOfFloor(std::int64_t floor, double sectionNum);
    // The reload's work on the main queue.
    void reloadCurrentTable();
    // Runs the locating steps on the current table (after the reload's delay).
    void locateCommentInCurrentTable();
    std::int64_t floorFromArray(const NeiyeCommentList& comments) const;
    static std::vector<std::string> discussIdsFromArray(const NeiyeCommentList& comments);
    void delayShowRightBtn();
    // Banner rows (section 0 of the page's tables).
    std::shared_ptr<KRTBannerItem> bannerSlot(bool video) const;
    long bannerRowCount() const;
    std::shared_ptr<ui::TableViewCell> bannerCellAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath);
    double bannerRowHeightAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath);
    void bannerRowTapped(ui::TableView& table, const ui::IndexPath& indexPath);
    std::optional<std::string> bannerUrl() const;
    void didGetBanner(const fnd::Json& list);
    void deleteBannerForCurrentAtIndexPath(const ui::IndexPath& indexPath, ui::TableView& table);
    // The page's scroll events (its paged container and its tables): the press-down point of banner
    // taps and, on new-style pages, the pull to the left that opens the comments.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;
    // Comment host of the room switch.
    std::string commentHostBase;
    std::shared_ptr<ui::ScriptBridge> bridge;
    std::int64_t requestCommentCount = 0;
    bool shouldOpenComment = false;
    gfx::Point touchesBeginPoint;
    std::function<void()> showBanner;
    // Set when a text-live row opened another screen ("KClickLiveTextImageShowBlockKey").
    bool clickedLiveTextImageShow = false;
    // The comment menus of the comment rows: the open menu's handler, taking the action number
    // ("CommentsMenuDidSelectBlockKey"), and the comment the next post answers
    // ("CommentsMenuDidReplyBlockKey").
    std::function<void(int action)> commentsMenuDidSelectBlock;
    std::shared_ptr<NeiyeCommentObj> commentsMenuDidReplyComment;
    // The menu items; each calls the open menu's handler with its number (copy 0, share 1,
    // reply 2, report 3, read aloud 4, up 5, down 6).
    void commentItemCopy();
    void commentItemShare();
    void commentItemReply();
    void commentItemReport();
    void commentItemSpeed();
    void commentItemTop();
    void commentItemStamp();
    // The full menu of a tapped comment row, and the short one of a tapped nested reply.
    void showCommentMenuAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath);
    void showNestedReplyMenu(ui::GestureRecognizer& tap, const std::weak_ptr<QVCommentsTableViewCell>& rowCell);
    // The page's address as it is shared with a comment snapshot.
    std::string commentShareURL() const;
    // Starts a reply to the comment in the input bar.
    void replyToComment(const std::shared_ptr<NeiyeCommentObj>& comment);
    void openUserCentreOfComment(const std::shared_ptr<NeiyeCommentObj>& comment);
    // The page option a table's page stands for (the current option for the current table).
    std::int64_t pageOptionOfTable(ui::TableView& table);
    // What answers the page's tables and the room chooser on the page's behalf.
    std::shared_ptr<DetailTableAnswers> tableAnswers_;
    std::shared_ptr<DetailRoomChooser> roomChooser_;

    // ---- The barrage strip on the page, the edit menu's actions, the gestures and the player ----
    // The strip and its data source (none until the barrage is set up), its background band and
    // the button that brings a closed strip back.
    std::shared_ptr<KRTMelangeMaster> melangeMaster;
    std::shared_ptr<BarrageDataManager> barrageDataManager;
    std::shared_ptr<ui::ImageView> barrageBGV;
    std::shared_ptr<ui::ImageView> barrageShadowV;
    std::shared_ptr<ui::Button> openBarrageBtn;
    // The band's close button and its write button (the reward button is `rewardButton`).
    std::shared_ptr<ui::Button> bubbleMenuButton;
    std::shared_ptr<ui::Button> barrageWriteBtn;
    // The barrage host's base address for the data source ("" for the configured one).
    std::string barrageHostBase;
    // The data source's result block: the comments of the chosen room join the strip.
    void rollBarrageComments(const NeiyeCommentList& comments);
    // A comment rolls when it is of the chosen room (room 0 counts as room 1), of room 3, or
    // when there are fewer than two rooms.
    bool barrageShowsComment(const NeiyeCommentObj& comment) const;
    // The strip's lazy getter: builds the strip and its frame on the page once.
    const std::shared_ptr<KRTMelangeMaster>& lazyMelangeMaster();
    // The strip runs only once a room is chosen, or when there is no room to choose.
    bool barrageMayRun() const;
    // The strip waits for a room: several rooms, none chosen (the comment table says
    // "请在底部选择房间").
    bool barrageAwaitsRoom() const;
    // Starts (data source, then strip), stops and resets the strip with its data source;
    // each does nothing for what does not exist.
    void startBarrage();
    void stopBarrage();
    void resetBarrage();
    // The strip is on screen: its top edge lies above the bottom of the page's view.
    bool barrageOnScreen() const;
    // Slides the strip out of sight (the open button shows) and back.
    void closeAction();
    void openAction();
    // The edit menu asks whether the page performs an action (by its name, as "commentItemCopy:").
    bool canPerformAction(const std::string& action) const;
    bool responds(ui::GestureRecognizerDelegate::Op op) const override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer& recognizer,
                                                                           ui::GestureRecognizer& other) override;
    // The in-page video player (none while no video banner plays) and its source, and its pause.
    std::shared_ptr<InCellVideoPlayerView> player;
    fnd::Json mDictPlayer = fnd::Json::object();
    void pausePlay();
    // Pauses the in-page player when the table has scrolled it out of sight.
    void pausePlayerScrolledAway(ui::ScrollView& table);
    void tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                        const ui::IndexPath& indexPath);
    // The right-hand pop-up menu, built once per page by the menu button.
    std::shared_ptr<PopupMenuView> popView;
    // Stops and drops the in-page player (nothing when none plays).
    void destroyPlayer();
    // The guess view of the guess tab and the tipping panel, each made on first use.
    std::shared_ptr<NeiyeGuessView> guessV;
    std::shared_ptr<QVPopRewardView> popRewardView;

    // ---- Writing comments ----
    // The write button of the barrage strip: shows the input bar and starts editing.
    void writeAction();
    // Voice input into the input bar.
    void iFlayMscEvent();
    // Sends the typed comment (a reply while a reply target is kept); `sender` is the tapped
    // send button, none when Return was typed.
    void btnSendCommentEvent(const std::shared_ptr<ui::Button>& sender);
    // Entry points that start editing for a signed-in user, or open the login page.
    void btnInputCommentEvent(const std::shared_ptr<ui::Button>& sender);
    void beginToInitCommentView();
    // By the sender's tag: 1 start editing, 2 share, 3 favourite.
    void commentBarEvent(const std::shared_ptr<ui::View>& sender);
    // A post is on its way (one at a time, whether sent by button or by Return).
    bool commentSending = false;
    // An accepted post: the table reloads (a new comment also refetches and scrolls to the
    // newest when there were some) and the bar empties.
    void commentPosted(bool wasReply, bool hadNewest);
    // The comment host moved the user to the room with this id (nothing when no room has it).
    void moveToRoom(const std::string& roomId);
    // The item is a favourite (refreshed when the pop-up menu is built).
    bool thisMessCollected = false;
    // The pop-up menu's entries for this page, and the answer to a tapped entry.
    std::vector<std::shared_ptr<PopItem>> popMenuItems();
    void popMenuItemTapped(PopupMenuView& menu, const std::shared_ptr<ui::Button>& button);
    // Share, favourite and download of the item, and the news body's text (its size setting).
    void collectEvent();
    void shareEvent();
    void downEvent(const std::shared_ptr<ui::Button>& sender);
    bool haveCollectThisMessage();
    // The favourite record of the list that is this item's, or none.
    std::optional<fnd::Json> collectArrayWeatherContainTitleWith(const fnd::Json& list) const;
    // The record a favourite of this item is stored as.
    fnd::Json collectRecord() const;
    // The item's address as it is shared.
    std::string shareItemURL() const;
    // The page's view drawn, the part at the frame (60 points higher and taller).
    gfx::Image sheetImageInFrame(const gfx::Rect& frame);
    // A chosen download (the link's name as listed): queued, or resolved first.
    void startDownloadOfChoice(const std::shared_ptr<ChannelDownItem>& choice, const std::string& name);

    // ---- Report and news body ----
    void webViewDidFinishLoad(const std::shared_ptr<ui::WebView>& webView);
    void webViewDidFailLoadWithError(const std::shared_ptr<ui::WebView>& webView);
    void loadWebPageWithString(const std::string& address);
    // The report's head (title, time line, body) from the report answer.
    void showNeiyeZhanbao(const fnd::Json& data);
    // The body HTML rewritten for the news web view (pictures, colours, scripts).
    static std::string rewrittenNewsHTML(const std::string& body, bool havePicture, bool night, bool wifi,
                                         bool showPictures);
    // The picture menu of the news web view (no gesture is attached to it).
    void longtapWebview(ui::GestureRecognizer& press);
    void openContextualMenuAt(const gfx::Point& point);
    std::string webviewImageURL;
    // Answers the news web view's delegate questions for the page.
    std::shared_ptr<ui::WebViewDelegate> webAnswers_;

    // ---- Guess and tipping ----
    // The tipping panel's answers.
    bool responds(QVPopRewardViewDelegate::Op op) const override;
    void popRewardViewDidClickedButtonAtIndex(QVPopRewardView& view, long index) override;
    void popRewardViewDidClickedRankButtonAction(QVPopRewardView& view, const std::shared_ptr<ui::Button>& button) override;
    void popRewardViewDidClickedRewardButtonActionWithSelectedIndex(QVPopRewardView& view, long index) override;
    // A button of the guess view by its code (1 login, 2 rules, 4 my guesses, 8 leaderboard).
    void guessViewButtonEvent(int code);
    // The guess rules address on the guess host.
    static std::string guessRuleURL();
    // The guess answer's data into the guess view, the guess tab's table header.
    void showGuessData(const fnd::Json& data);
    // The tipping data's answer (null for a failed request) and a tip's answer.
    void showRewardPanel(const fnd::Json& answer);
    void rewardSent(const fnd::Json& answer);

    // The download-address resolver in progress ("KChannelGetVideoDownPathBlockKey").
    std::shared_ptr<ChannelDownItem> channelGetVideoDownPathItem;

protected:
    QVDetailViewController();
    friend class ui::ViewController;

private:
    using ResultPtr = std::shared_ptr<RequestResultObj>;
    void handleContentReply(const ResultPtr& result, bool alternativeHost);
    void applyMatchFile(const fnd::Json& data, const fnd::Json& itemReply, bool updateHead);
    void sendComprehensiveStatis();
    void showPageToast(const std::string& text);
    // A comment room's "name" ("" when the room or its name is missing).
    static std::string roomName(const fnd::Json& room);
    void endCurrentTableRefreshing();
    void showFirstRunGuide();
    void startPreMatchSwitch();
    std::shared_ptr<PullTableView> makePageTable(double height, bool loadMore, bool ownTable);
    std::shared_ptr<ui::View> makePageForTitle(const std::string& title, std::size_t position, double width,
                                              double height, double inputHeight);
    void selectOpeningPage();
    // Inserts the rows of a batch of newer text-live entries at the top of the table, or reloads
    // it when it does not show the list as it was before the batch.
    void insertNewerLiveTextRows(PullTableView& table, std::size_t delivered, bool fromTop);
    // The text-live table's pull asks for newer entries, its load-more for older ones.
    bool textLivePulled(PullTableView& table, bool newer);
    // Selects the tab with the title (any comment title for "评论") and scrolls to its page.
    void selectTabTitled(const std::string& title);
    void renameStatisForTitle(const std::string& title);
    std::string currentTabTitle() const;
    // Appearing and leaving: the statistics of the shown tab, the observations, the final leave.
    void startShownStatistics();
    void stopStatisticsTimers();
    void observeAppearanceNotifications();
    void releaseOnFinalLeave();
    // What the final leave and the back action both clear: the script bridge, the speech kit,
    // the paging blocks, the guess view, the input box's and the right-hand menu's blocks.
    void clearLeavingHooks();
    // The values kept on the page under their marks.
    void removePageMarks();
    void placeScrollViewUnderTabBar();
    // First loads of the statistics and line-up tabs.
    void loadNativeStatistics(const std::shared_ptr<PullTableView>& table);
    void showStatisticsHTML(const std::shared_ptr<PullTableView>& table, std::optional<std::string>& html);
    std::pair<std::string, std::string> headTitleTeams() const;
    // The statistics views' state: a load stamps the tab; the pull and the overlay end.
    template <typename StatisticsView>
    void installStatisticsState(const std::shared_ptr<StatisticsView>& statistics, const std::string& stampKey);
    // The page's own observations go by this key, apart from those of its base classes, and
    // are removed when the page goes.
    const void* observationOwner() const { return &observationGuard_; }
    std::shared_ptr<void> observationGuard_;

    std::int64_t floor_ = 0;
    std::int64_t showId_ = 0;
    bool scrollToAssignCommentPosition_ = false;
};
