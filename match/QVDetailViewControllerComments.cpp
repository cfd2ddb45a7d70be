// The inside page's comment rooms, comment loading and the comment sections of its tables
// (section 0, the banner rows, is answered with the banner rows).
#include "match/QVDetailViewController.h"

#include "account/UserLoginViewController.h"
#include "comments/CommentTool.h"
#include "comments/QVCommentsTableViewCell.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/HostTable.h"
#include "core/StringExtensions.h"
#include "core/StripNulls.h"
#include "match/LiveTextElement.h"
#include "match/QVLiveTextTableVCell.h"
#include "net/QVAccount.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/table/TableViewDelegate.h"
#include "ui/ToastExtensions.h"

#include <cmath>

// Answers the page's tables on the page's behalf while the page lives.
class DetailTableAnswers : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The page owns this object through tableAnswers_, so a strong pointer back would form a cycle
    // and neither would be freed. Each answer locks the page for the length of one call and falls
    // back to a neutral value when it is gone.
    explicit DetailTableAnswers(std::weak_ptr<QVDetailViewController> page) : page_(std::move(page)) {}
    using ui::TableViewDelegate::responds;
    // Both bases declare a responds overload. The using line above keeps the delegate's overload
    // visible, which this override would otherwise hide, and this one passes data source questions
    // on to their own base.
    bool responds(ui::TableViewDataSource::Op op) const override { return ui::TableViewDataSource::responds(op); }

    long numberOfSectionsInTableView(ui::TableView& table) override {
        const auto page = page_.lock();
        // Zero sections for a page that is gone means a table that outlives it has nothing to
        // show.
        return page ? page->numberOfSectionsInTableView(table) : 0;
    }
    long tableViewNumberOfRowsInSection(ui::TableView& table, long section) override {
        const auto page = page_.lock();
        return page ? page->tableViewNumberOfRowsInSection(table, section) : 0;
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        const auto page = page_.lock();
        // The fallback is a blank cell rather than null, so the caller still receives a cell
        // object.
        return page ? page->tableViewCellForRowAtIndexPath(table, path)
                    : ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        const auto page = page_.lock();
        return page ? page->tableViewHeightForRowAtIndexPath(table, path) : 0;
    }
    double tableViewHeightForHeaderInSection(ui::TableView& table, long section) override {
        const auto page = page_.lock();
        return page ? page->tableViewHeightForHeaderInSection(table, section) : 0;
    }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, long section) override {
        const auto page = page_.lock();
        return page ? page->tableViewViewForHeaderInSection(table, section) : nullptr;
    }
    double tableViewHeightForFooterInSection(ui::TableView& table, long section) override {
        const auto page = page_.lock();
        return page ? page->tableViewHeightForFooterInSection(table, section) : 0;
    }
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& table, long section) override {
        const auto page = page_.lock();
        return page ? page->tableViewViewForFooterInSection(table, section) : nullptr;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        if (const auto page = page_.lock()) page->tableViewDidSelectRowAtIndexPath(table, path);
    }
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                   const ui::IndexPath& path) override {
        if (const auto page = page_.lock()) page->tableViewWillDisplayCellForRowAtIndexPath(table, cell, path);
    }
    void tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView& table, ui::TableViewCell& cell,
                                                        const ui::IndexPath& path) override {
        if (const auto page = page_.lock()) page->tableViewDidEndDisplayingCellForRowAtIndexPath(table, cell, path);
    }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override {
        if (const auto page = page_.lock()) page->scrollViewDidScroll(scrollView);
    }
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override {
        if (const auto page = page_.lock()) page->scrollViewWillBeginDragging(scrollView);
    }
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override {
        if (const auto page = page_.lock()) page->scrollViewDidEndDraggingWillDecelerate(scrollView, decelerate);
    }

private:
    std::weak_ptr<QVDetailViewController> page_;
};

// The room chooser's answer: a room button switches rooms; "取消" and the chosen room do nothing.
class DetailRoomChooser : public ui::AlertViewDelegate {
public:
    // The page keeps the chooser in roomChooser_, hence the weak pointer back.
    explicit DetailRoomChooser(std::weak_ptr<QVDetailViewController> page) : page_(std::move(page)) {}
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override {
        const auto page = page_.lock();
        // Button positions match positions in rooms because actionAlertRoom adds one button per
        // room, in order, before the cancel button. With three rooms, buttons 0 to 2 are rooms and
        // button 3 is the cancel button, which is recognised by its title.
        if (!page || alert.buttonTitleAtIndex(index) == "取消" || !page->rooms.is_array()) return;
        // The index is checked against the rooms as they are now, since the list belongs to the
        // page and may differ from the one the alert was built from.
        if (index < 0 || index >= static_cast<long>(page->rooms.size())) return;
        const fnd::Json& room = page->rooms[static_cast<std::size_t>(index)];
        // Choosing the current room again would repeat the switch request and the reload for
        // nothing.
        if (page->selectRoom.is_object() && roomIdOf(room) == roomIdOf(page->selectRoom)) return;
        page->postRoomInfoToServiceWithRoom(room);
    }
    // Rooms are compared by this number, not by name or position. Anything that is not an object
    // counts as 0, so callers that need a real choice test selectRoom.is_object() first.
    static long long roomIdOf(const fnd::Json& room) {
        return room.is_object() ? fnd::jsonInteger(room.value("id", fnd::Json())) : 0;
    }

private:
    std::weak_ptr<QVDetailViewController> page_;
};

namespace {

// The key under which getRoomCommentData stores the chosen room's whole JSON object.
constexpr const char* kCommentRoomDefaultsKey = "kKRTCommentOnRoomLocalName";
// The button of room i carries tag 8888 + i. actionRoomSelect subtracts the base to get the index
// back, and getRoomCommentData uses the same sum to find the buttons it removes.
constexpr long kRoomButtonTag = 8888;

// Bounds-checked access for lists of pointers: a missing list, a negative row and a row past the
// end all give null. That lets the table methods treat a stale row like an absent one. For a list
// of 5, row 4 is the last that can give an entry.
template <class List>
typename List::value_type detailEntryAt(const List* list, long row) {
    if (!list || row < 0 || row >= static_cast<long>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(row)];
}

// The newest page of the highlight (or replay) comments; a first page under comment version 2
// asks for the count first, which titles the comment button and tab, and loads only with a count.
void loadNewestCommentPageOfKind(QVDetailViewController& page, int state, bool replay) {
    // A member pointer picks the request method once, so the direct path and the path through the
    // count below cannot end up asking for different kinds.
    const auto newest = replay ? &QVDetailViewController::requestLuxiangNewestCommentWithState
                               : &QVDetailViewController::requestQuorvexAndJijingNewestCommentWithState;
    // Follow-up pages (state 0) and other comment versions skip the count. Past this point
    // commentTool is used without a test, so the caller must have checked it, as
    // getCommentEventWithRefreshState does.
    if (state != 1 || AppConfig::sharedManager().commentVersion != 2) {
        (page.*newest)(state);
        return;
    }
    const std::weak_ptr<QVDetailViewController> weakPage = page.sharedAs<QVDetailViewController>();
    page.commentTool->requestCommentNewsNumFeedback(
        [weakPage, replay, newest](const std::optional<std::string>& count) {
            const auto self = weakPage.lock();
            if (!self) return;
            // The title is updated before the count is examined, so a missing count reaches it
            // too. In that case no comments are requested, and the tables are reloaded as they
            // stand.
            self->setSwitchBtnCommentBtnNumSmallSizeWithValue(count, replay);
            if (count) ((*self).*newest)(1);
            else self->reloadTableViewData();
        },
        replay ? CommentTool::kCommentTypeLuxiang : CommentTool::kCommentTypeJijin);
}

}  // namespace

// ---- Answering the tables ----

void QVDetailViewController::answerTableQuestions(PullTableView& table) {
    // One answerer serves all the tables; the page's methods tell them apart by the table
    // argument. It is created on first use and kept by the page.
    if (!tableAnswers_) tableAnswers_ = std::make_shared<DetailTableAnswers>(sharedAs<QVDetailViewController>());
    table.setDataSource(tableAnswers_);
    table.setDelegate(tableAnswers_);
}

// Maps a table to the option that decides which comments it shows. The current table takes
// currentOpention; another table takes the option its tab's title stands for, which relies on
// scrollVArr and the tabs having the same order. A table found in neither place falls back to
// currentOpention.
std::int64_t QVDetailViewController::pageOptionOfTable(ui::TableView& table) {
    if (pullV.get() == &table || !switchBtn) return currentOpention;
    for (std::size_t index = 0; index < scrollVArr.size(); ++index) {
        if (scrollVArr[index].get() != &table) continue;
        // The option the tab's title stands for, as it would be were the tab current.
        const std::string title = switchBtn->titleofIndex(static_cast<long>(index));
        const auto& caipiao = AppConfig::sharedManager().caipiaoTitle;
        // Tested by containment, not equality, because the comment tab's title can carry a count.
        // It comes first, so a title containing this word wins over the exact matches below.
        if (fnd::contains(title, "评论")) return fnd::contains(filename, "-luxiang") ? 1024 : 2048;
        if (title == "数据") return 64;
        if (title == "战报" || title == "新闻") return 8;
        if (title == "竞猜") return 256;
        if (title == "首发") return 128;
        if (title == "录像") return 16;
        if (title == "直播") return isNBALiveTextShow() ? 4096 : 2;
        // The title comes from the configuration. The test for empty keeps an untitled tab from
        // matching when none is configured.
        if (!caipiao.empty() && title == caipiao) return 8192;
        return 4;
    }
    return currentOpention;
}

long QVDetailViewController::numberOfSectionsInTableView(ui::TableView& table) {
    // Without the comment tool the banner section stands alone. Otherwise it is added to the
    // tool's own sections: if the tool reports 2, the table has 3, and table section 2 is the
    // tool's section 1. That is why the methods below pass section - 1.
    if (!commentTool) return 1;
    return commentTool->tableviewSeationWithCommentType(static_cast<int>(pageOptionOfTable(table))) + 1;
}

long QVDetailViewController::tableViewNumberOfRowsInSection(ui::TableView& table, long section) {
    if (section == 0) return bannerRowCount();
    if (!commentTool) return 0;
    const int option = static_cast<int>(pageOptionOfTable(table));
    // With comments disabled the sections stay but have no rows, and the load-more view is told
    // there is nothing further to load. The cast is needed because just the pull tables have that
    // view.
    if (disableComment()) {
        if (auto* pull = dynamic_cast<PullTableView*>(&table); pull && pull->loadMoreView) pull->loadMoreView->noneMoreDataStatus();
        return 0;
    }
    // In room mode this section is counted from the filtered list. commentAtIndexPath must choose
    // its list by the same test, or rows and comments would no longer match.
    if (section == 2 && option == CommentTool::kOptionComment && isRoomMode()) return static_cast<long>(roomCommentList.size());
    return static_cast<long>(commentTool->tableviewNumRowsWithCommentType(option, section - 1));
}

std::shared_ptr<NeiyeCommentObj> QVDetailViewController::commentAtIndexPath(int option, const ui::IndexPath& indexPath) {
    // Banner rows have no comment. Section 1 reads the hot comments; later sections read the
    // room's list in room mode and the tool's newest comments otherwise. The result can be null,
    // and the cell, height and tap methods all check for that.
    if (!commentTool || indexPath.section < 1) return nullptr;
    if (indexPath.section == 1) return detailEntryAt(commentTool->currentHotCommentWithOpention(option), indexPath.row);
    if (option == CommentTool::kOptionComment && isRoomMode()) return detailEntryAt(&roomCommentList, indexPath.row);
    return detailEntryAt(commentTool->currentNewestCommentWithOpention(option), indexPath.row);
}

std::shared_ptr<ui::TableViewCell> QVDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return bannerCellAtIndexPath(table, indexPath);
    const int option = static_cast<int>(pageOptionOfTable(table));
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // The text-live option shows live entries instead of comments, so it must be handled before
    // the comment lookup further down.
    if (option == CommentTool::kOptionTextLive) {
        const auto entry = commentTool ? detailEntryAt(&commentTool->commentLiveTextNBA, indexPath.row) : nullptr;
        if (!entry || indexPath.section != 1) return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
        // The cast gives null both when no cell waits for reuse and when the cell is of another
        // class; a new one is created in either case.
        auto cell = std::dynamic_pointer_cast<QVLiveTextTableVCell>(table.dequeueReusableCellWithIdentifier(QVLiveTextTableVCell::kReuseIdentifier));
        if (!cell) cell = QVLiveTextTableVCell::create();
        cell->setCellItem(entry);
        // Copied out so that the tap block below keeps a number rather than the whole entry. The
        // blocks are set again for each row, because a reused cell would otherwise answer with its
        // former row's value.
        const std::int64_t imgMode = entry->img_mode;
        cell->setTapLinkBlock([weakSelf, imgMode](const std::optional<std::string>& link, int kind, ui::View& view) {
            if (const auto self = weakSelf.lock()) self->liveTextRowTapped(link, kind, view, imgMode);
        });
        cell->guessItemClickEvent = [weakSelf](const std::shared_ptr<GuessItem>& item, const std::shared_ptr<GuessElement>& element) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // A guess needs an account. A user who is not logged in gets the toast and the login
            // page, and the guess itself is not resumed here.
            if (QVAccount::isLogined()) {
                self->clickGuessItemEventWithUserInfo(nullptr, item, element);
            } else {
                showToast(*self, fnd::Json("先登录才能竞猜"));
                self->pushLoginPage("昵称创建");
                self->clickedLiveTextImageShow = true;
            }
        };
        cell->guessRuleEvent = [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->pushToGuessRuleViewController();
                self->clickedLiveTextImageShow = true;
            }
        };
        return cell;
    }
    const auto comment = commentAtIndexPath(option, indexPath);
    // The lists can shrink between the row count and this call, so a missing comment gives a blank
    // cell instead of a crash.
    if (!comment) return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    auto cell = QVCommentsTableViewCell::dequeueOrCreate(table);
    cell->setCommentObj(comment);
    // Section 1 holds the hot comments, and their cells are told to hide the replies.
    cell->setIsHiddenReply(indexPath.section == 1);
    // The blocks live in the cell, and the cell in a table of the page. Capturing the page weakly
    // keeps that chain from closing into a cycle. The button goes along as a shared pointer
    // because the request takes shared ownership of its arguments' type.
    cell->setSupportTouchBlock([weakSelf](const std::shared_ptr<NeiyeCommentObj>& item, ui::Button& button) {
        if (const auto self = weakSelf.lock()) self->requestCommentsSupportWithCommentObj(item, button.sharedAs<ui::Button>());
    });
    cell->setTreadTouchBlcok([weakSelf](const std::shared_ptr<NeiyeCommentObj>& item, ui::Button& button) {
        if (const auto self = weakSelf.lock()) self->requestCommentsTreadWithCommentObj(item, button.sharedAs<ui::Button>());
    });
    cell->setIconTapBlock([weakSelf](const std::shared_ptr<NeiyeCommentObj>& item) {
        if (const auto self = weakSelf.lock()) self->openUserCentreOfComment(item);
    });
    cell->setReplyTouchBlock([weakSelf](const std::shared_ptr<NeiyeCommentObj>& item) {
        if (const auto self = weakSelf.lock()) self->replyToComment(item);
    });
    // The block is stored in this very cell, so capturing the cell strongly would make it own
    // itself.
    const std::weak_ptr<QVCommentsTableViewCell> weakCell = cell;
    cell->setQvNewsTapViews([weakSelf, weakCell](ui::GestureRecognizer& tap) {
        if (const auto self = weakSelf.lock()) self->showNestedReplyMenu(tap, weakCell);
    });
    return cell;
}

double QVDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Takes the same branches as tableViewCellForRowAtIndexPath, so that a row is measured as the
    // kind of cell it will get. Where that method returns a blank cell, the height is 0 and the
    // row takes no room.
    if (indexPath.section == 0) return bannerRowHeightAtIndexPath(table, indexPath);
    const int option = static_cast<int>(pageOptionOfTable(table));
    if (option == CommentTool::kOptionTextLive) {
        if (indexPath.section != 1 || !commentTool) return 0;
        const auto entry = detailEntryAt(&commentTool->commentLiveTextNBA, indexPath.row);
        return entry ? QVLiveTextTableVCell::tableviewCellHeightWithLiveTextItem(*entry, table) : 0;
    }
    const auto comment = commentAtIndexPath(option, indexPath);
    // Comment rows are measured against the width of the page's view, not that of the table.
    return comment ? QVCommentsTableViewCell::tableViewCellHeightWithCommentObj(*comment, view()->bounds().size.width) : 0;
}

double QVDetailViewController::tableViewHeightForHeaderInSection(ui::TableView& table, long section) {
    if (section == 0 || !commentTool) return 0;
    return commentTool->tableViewHeadSectionHeightWithCommentType(static_cast<int>(pageOptionOfTable(table)), section - 1);
}

// Three cases: no title outside room mode, a prompt to choose when no room is selected, and
// otherwise the name of the selected room.
std::string QVDetailViewController::roomHeaderTitle() const {
    if (!isRoomMode()) return "";
    if (!selectRoom.is_object()) return "请选择房间";
    return roomName(selectRoom);
}

std::string QVDetailViewController::roomName(const fnd::Json& room) {
    return room.is_object() ? stripNullWithString(room.value("name", fnd::Json())) : std::string();
}

std::shared_ptr<ui::View> QVDetailViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    // Section 0 gets an empty view to go with its height of 0.
    if (section == 0 || !commentTool) return ui::View::create();
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // The tool builds the header, and the callback opens the room chooser. It locks the page at
    // the time of the tap, since the header view may still hold it later.
    return commentTool->tableViewHeadSectionViewWithCommentType(
        static_cast<int>(pageOptionOfTable(table)), section - 1, table, weak_from_this(),
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->actionAlertRoom();
        },
        roomHeaderTitle());
}

// In room mode without a chosen room the comment option shows no footer. The height and view
// methods below both ask this, so they agree on it.
bool QVDetailViewController::roomFooterHidden(int option) const {
    return option == CommentTool::kOptionComment && isRoomMode() && !selectRoom.is_object();
}

double QVDetailViewController::tableViewHeightForFooterInSection(ui::TableView& table, long section) {
    const int option = static_cast<int>(pageOptionOfTable(table));
    if (section == 0) return option == CommentTool::kOptionReport ? 20 : 0;
    // Comment footers belong to the current table alone; other tabs' tables get no height here and
    // no view below.
    if (!commentTool || roomFooterHidden(option) || &table != pullV.get()) return 0;
    return commentTool->tableViewFooterSectionHeightWithCommentType(option, section - 1);
}

std::shared_ptr<ui::View> QVDetailViewController::tableViewViewForFooterInSection(ui::TableView& table, long section) {
    const int option = static_cast<int>(pageOptionOfTable(table));
    if (section == 0) return ui::View::create();
    if (!commentTool || roomFooterHidden(option) || &table != pullV.get()) return nullptr;
    // Under the report option the comment footer's view is built on news pages alone.
    if (option == CommentTool::kOptionReport && viewCtrlType != kNews) return nullptr;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    return commentTool->tableViewFooterSectionViewWithCommentType(option, section - 1, table, [weakSelf, option] {
        const auto self = weakSelf.lock();
        if (!self) return;
        fnd::log("点击了加载评论的按钮");
        // This state must change before the request: getCommentEventWithRefreshState returns early
        // for replay comments that still wait for a tap or have not been asked for. Without this
        // line the tap would load nothing.
        if (option == CommentTool::kOptionReplay || option == CommentTool::kOptionReplayComment) {
            self->commentTool->setCommentStateLuxiang(CommentTool::kStateLoading);
        }
        // State 1 asks for a first page, so the hot comments and, under comment version 2, the
        // count are requested again as well.
        self->getCommentEventWithRefreshState(1);
    });
}

void QVDetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        bannerRowTapped(table, indexPath);
        return;
    }
    // Text-live rows take no row taps.
    if (pageOptionOfTable(table) == CommentTool::kOptionTextLive) return;
    // The comment is looked up first, so a tap on a blank row opens no menu.
    if (commentAtIndexPath(static_cast<int>(pageOptionOfTable(table)), indexPath)) showCommentMenuAtIndexPath(table, indexPath);
}

void QVDetailViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                                                       const ui::IndexPath& indexPath) {
    // Runs when the first row below the banner section is about to appear, and again whenever that
    // row comes back into view. showBanner can be empty, so it is tested before the call.
    if (indexPath.section == 1 && indexPath.row == 0 && showBanner) showBanner();
    cell.setSeparatorInset({0, 0, 0, 0});
}

// ---- Text-live rows ----

bool QVDetailViewController::isWebAddress(const std::string& address) {
    // Accepts http and https in any letter case, and only with a host. An address that cannot be
    // parsed, one with a scheme such as tel, and a web scheme with nothing behind it are all
    // rejected.
    const auto url = fnd::Url::parse(address);
    if (!url) return false;
    const std::string scheme = fnd::asciiLowercased(url->scheme());
    return (scheme == "http" || scheme == "https") && !url->host().empty();
}

void QVDetailViewController::liveTextRowTapped(const std::optional<std::string>& link, int kind, ui::View& view,
                                               std::int64_t imgMode) {
    // A missing link becomes an empty string. On the outside path isWebAddress then refuses it, so
    // nothing opens.
    const std::string address = link.value_or("");
    // The kind decides the action: 0 opens a link inside the app, 2 is an image, which opens
    // outside or full screen depending on imgMode, and 1 moves to the guess tab. Other kinds do
    // nothing.
    if (kind == 0) {
        clickLinkToOpenNeiyeChannelWithURL(address);
        clickedLiveTextImageShow = true;
    } else if (kind == 2) {
        if (imgMode == 1) {
            // Only web addresses leave the app: a server value must not start another app.
            if (isWebAddress(address)) ui::Application::sharedApplication().openURL(address);
        } else {
            // The two lists run in parallel, one address and the view it was tapped in.
            clickImageVPopToFullScreenViewWithImageList({address}, {view.sharedAs<ui::View>()});
        }
    } else if (kind == 1 && switchBtn) {
        // The tab index found here counts from 0, with a negative value for no such tab, while the
        // selection counts from 1. A tab at index 3 is selected as 4, and the scroll position is
        // taken from selectIndex - 1, which is 3 again once the selection has gone through.
        const long index = switchBtn->titleIndexInBtnV("竞猜");
        if (index < 0) return;
        switchBtn->btnSelectOrigionAtIndex(index + 1);
        setScrollViewContetnOffsetIndex(switchBtn->selectIndex - 1);
    }
}

// ---- Comment rooms ----

bool QVDetailViewController::isRoomMode() const {
    // Rooms matter just for addresses of this kind and when there are at least two to choose from;
    // a single room is handled as an ordinary comment list.
    return fnd::contains(neiyeUrl, "/quorvex/") && rooms.is_array() && rooms.size() >= 2;
}

// Returns the position of the selected room, or -1 when nothing is selected or no id matches. The
// loop runs to the end, so among equal ids the last wins: ids 5, 7, 7 with 7 selected give 2.
long QVDetailViewController::getRoomIndex() const {
    long found = -1;
    if (!rooms.is_array() || !selectRoom.is_object()) return found;
    const long long chosen = DetailRoomChooser::roomIdOf(selectRoom);
    for (std::size_t index = 0; index < rooms.size(); ++index) {
        if (DetailRoomChooser::roomIdOf(rooms[index]) == chosen) found = static_cast<long>(index);
    }
    return found;
}

void QVDetailViewController::actionRoomSelect(long tag) {
    // Turns a button's tag back into a room index: tag 8890 gives 2. A tag below the base gives a
    // negative index and is rejected on the next line.
    const long index = tag - kRoomButtonTag;
    if (!rooms.is_array() || index < 0 || index >= static_cast<long>(rooms.size())) return;
    postRoomInfoToServiceWithRoom(rooms[static_cast<std::size_t>(index)]);
}

void QVDetailViewController::actionAlertRoom() {
    if (!rooms.is_array() || rooms.size() < 2) return;
    // Created once and reused for later alerts; the page holds it so that it is still there when a
    // button is tapped.
    if (!roomChooser_) roomChooser_ = std::make_shared<DetailRoomChooser>(sharedAs<QVDetailViewController>());
    auto alert = ui::AlertView::create("提示", "请选择房间", roomChooser_, std::nullopt);
    // One button per room, in list order. DetailRoomChooser uses the button index as the index
    // into rooms, so nothing may be added before these or left out between them.
    for (const auto& room : rooms) alert->addButtonWithTitle(roomName(room));
    // The cancel button is offered once a room has been selected. Before that the alert lists
    // nothing but rooms.
    if (selectRoom.is_object()) alert->setCancelButtonIndex(alert->addButtonWithTitle("取消"));
    // The chooser marks the chosen room's button ("pop_live_select_icon").
    alert->setTag(getRoomIndex());
    alert->show();
}

// The id may arrive as any JSON value, so it is turned into text first and then encoded, which
// keeps special characters in it from altering the query.
std::string QVDetailViewController::roomSwitchURL(const std::string& host, const fnd::Json& roomId) {
    return fnd::stringWithFormat("%@/room/index.php?room_id=%@", host, stringByURLEncode(stripNullWithString(roomId)));
}

void QVDetailViewController::postRoomInfoToServiceWithRoom(const fnd::Json& room) {
    if (!room.is_object()) return;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // Without a login there is no request to the service: the room is switched on the page at
    // once, with the same three steps that follow a successful answer below.
    if (!QVAccount::isLogined()) {
        selectRoom = room;
        getRoomCommentData();
        resetBarrage();
        return;
    }
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // A comment host set on the page takes precedence over the one in the host table.
    const std::string host = commentHostBase.empty() ? HostTable::shared().host("comment") : commentHostBase;
    // The room is captured by value. The parameter can refer to an element of rooms, and that list
    // may be replaced before the answer arrives.
    RequsetManager::requestFeedBackBlock(
        [weakSelf, room](const std::shared_ptr<RequestResultObj>& result) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // Hidden before the result is examined, so that failure and success both end the
            // waiting display.
            Common::hideWaitingOnViewControl(self->sharedAs<ui::ViewController>());
            const bool dictionary = result && result->data && result->data->is_object();
            if (!dictionary) {
                showToast(*self, fnd::Json("获取失败"));
                return;
            }
            const fnd::Json& data = *result->data;
            // The selection changes on success alone, and any other status leaves the old room in
            // place. The info text is shown in both cases, so a refusal can explain itself.
            if (data.value("status", fnd::Json()) == "success") {
                self->selectRoom = room;
                self->getRoomCommentData();
                self->resetBarrage();
            }
            const std::string info = stripNullWithString(data.value("info", fnd::Json()));
            if (!info.empty()) showToast(*self, fnd::Json(info));
        },
        roomSwitchURL(host, room.value("id", fnd::Json())));
}

void QVDetailViewController::getRoomCommentData() {
    // With no room selected or an address of another kind there is nothing to filter, and the
    // table is just reloaded.
    if (!selectRoom.is_object() || !fnd::contains(neiyeUrl, "/quorvex/")) {
        if (pullV) pullV->reloadData();
        return;
    }
    // The strip rolls only on a page that shows.
    const bool shown = isViewLoaded() && view()->window();
    // Fewer than two rooms: the strip starts without looking at danmu_version, and no filtered
    // list is built because the tables read the tool's own list.
    if (!isRoomMode()) {
        if (shown) startBarrage();
        if (pullV) pullV->reloadData();
        return;
    }
    // Stored before the filtering, so the choice is kept even if no comment matches it.
    fnd::UserDefaults::standard().setObject(selectRoom, kCommentRoomDefaultsKey);
    if (AppConfig::sharedManager().danmu_version == 1 && shown) startBarrage();
    // The filtered list is rebuilt from scratch on each call. Without clearing it first, every
    // newly loaded page would add the earlier comments again.
    roomCommentList.clear();
    const long long chosen = DetailRoomChooser::roomIdOf(selectRoom);
    if (commentTool) {
        // Filters the newest comments by room id. Given comments in rooms 0, 1 and 2, room 1 keeps
        // the first two, while room 2 keeps just the last. Null entries are dropped, and the order
        // of the list is preserved.
        if (const auto* newest = commentTool->currentNewestCommentWithOpention(CommentTool::kOptionComment)) {
            for (const auto& comment : *newest) {
                // Comments without a room belong to room 1.
                if (comment && (comment->room == chosen || (chosen == 1 && comment->room == 0))) roomCommentList.push_back(comment);
            }
        }
    }
    // Takes away the room buttons found by their tags once a room is in force. Tags without a
    // button are passed over.
    for (long index = 0; index < static_cast<long>(rooms.size()); ++index) {
        if (const auto button = view()->viewWithTag(kRoomButtonTag + index)) button->removeFromSuperview();
    }
    // Must follow the rebuild, since section 2 counts and reads its rows from roomCommentList.
    if (pullV) pullV->reloadData();
}

// ---- Loading comments ----

void QVDetailViewController::getCommentEventWithRefreshState(int state) {
    // Entry point for loading comments, used by the footer button among others. State 1 stands for
    // a first page. The option on show, not a table, decides which requests are sent.
    if (!commentTool) return;
    const auto& config = AppConfig::sharedManager();
    // The target floor is turned into a page number and given to the tool before any request goes
    // out, so that the loading below can start from that page.
    if (scrollToAssignCommentPosition()) {
        commentTool->commentPageJump = commentPageOfFloor(floor(), config.commentSectionNum());
        commentTool->scrollToAssignCommentPosition = true;
    }
    if (disableComment()) return;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const auto logLine = [] { fnd::log("评论请求"); };
    const int option = static_cast<int>(currentOpention);
    // The live option asks for hot comments and the count, and returns without asking for newest
    // comments. The two requests are independent, so the count can arrive before or after the
    // list.
    if (option == CommentTool::kOptionLive) {
        currentPullviewFootViewLoadMoreState();
        commentTool->requestHotCommentWithCommentType(
            CommentTool::kCommentTypeLive, logLine, logLine,
            [weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->reloadTableViewData();
                    self->updateRefreshTime();
                }
            },
            [weakSelf](const std::optional<fnd::Error>& error) {
                if (const auto self = weakSelf.lock()) {
                    self->updateRefreshTime();
                    self->requestFailWithError(error);
                }
            });
        commentTool->requestCommentNewsNumFeedback(
            [weakSelf](const std::optional<std::string>& count) {
                if (const auto self = weakSelf.lock()) self->setSwitchBtnCommentBtnNumSmallSizeWithValue(count, false);
            },
            CommentTool::kCommentTypeLive);
        return;
    }
    if (option == CommentTool::kOptionJijin || option == CommentTool::kOptionReport || option == CommentTool::kOptionComment) {
        // Hot comments are fetched with the first page alone and not on a live page. Success
        // updates the refresh time without a reload, and a failure is ignored, because the
        // newest-comment request below handles both.
        if (state == 1 && viewCtrlType != kLive) {
            commentTool->requestHotCommentWithCommentType(
                CommentTool::kCommentTypeJijin, logLine, logLine,
                [weakSelf] {
                    if (const auto self = weakSelf.lock()) self->updateRefreshTime();
                },
                [](const std::optional<fnd::Error>&) {});
        }
        loadNewestCommentPageOfKind(*this, state, false);
        return;
    }
    if (option == CommentTool::kOptionReplay || option == CommentTool::kOptionReplayComment) {
        const auto replayState = commentTool->commentStateLuxiang;
        // Replay comments wait for the user's tap. The pull-down spinner must be stopped here, as
        // no request follows whose answer could stop it. The footer button gets past this test by
        // setting the loading state first.
        if (replayState == CommentTool::kStateWaitingForTap || replayState == CommentTool::kStateNotAsked) {
            if (pullV) {
                pullV->setPullTableIsRefreshing(false);
                pullV->reloadData();
            }
            return;
        }
        // Here the hot comments reload the tables themselves, because they may arrive after the
        // newest ones.
        if (state == 1) {
            commentTool->requestHotCommentWithCommentType(
                CommentTool::kCommentTypeLuxiang, logLine, logLine,
                [weakSelf] {
                    if (const auto self = weakSelf.lock()) {
                        self->reloadTableViewData();
                        self->updateRefreshTime();
                    }
                },
                [](const std::optional<fnd::Error>&) {});
        }
        loadNewestCommentPageOfKind(*this, state, true);
    }
}

void QVDetailViewController::requestQuorvexAndJijingNewestCommentWithState(int state) {
    if (!commentTool) return;
    // A nonzero state begins a new load and resets the count of follow-up pages; state 0 continues
    // the current one and must leave the count alone.
    if (state != 0) requestCommentCount = 0;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const auto logLine = [] { fnd::log("最新评论请求"); };
    commentTool->requestNewestCommentWithState(
        state != 0, CommentTool::kCommentTypeJijin, logLine, logLine,
        [weakSelf] {
            const auto self = weakSelf.lock();
            if (!self) return;
            // The room's list has to be rebuilt before the reloads, or the table would show
            // comments from before this page. The height test further down also depends on a table
            // that is already reloaded.
            self->getRoomCommentData();
            self->currentPullviewFootViewLoadMoreState();
            self->updateRefreshTime();
            self->reloadTableViewData();
            // A short table is filled by at most seven follow-up pages.
            if (self->pullV && self->requestCommentCount <= 6 && self->commentTool->commentPageJijin >= 0 &&
                self->pullV->contentSize().height < self->pullV->frame().size.height) {
                // The counter starts at 0 and a follow-up is allowed while it is at most 6, so it
                // can reach 7 before the chain stops. It also stops once the content fills the
                // table or the tool's page number turns negative.
                ++self->requestCommentCount;
                // State 0 matters here: any other value would reset the counter just raised, and a
                // table that stays short would keep requesting pages.
                self->requestQuorvexAndJijingNewestCommentWithState(0);
            }
        },
        [weakSelf](const std::optional<fnd::Error>& error) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // A failed request also uses up one of the allowed follow-ups, and it is not retried
            // from here.
            ++self->requestCommentCount;
            self->updateRefreshTime();
            self->requestFailWithError(error);
            self->reloadTableViewData();
        });
}

// Works like the highlight request above but records its outcome in the tool's replay state and
// loads no follow-up pages for a short table.
void QVDetailViewController::requestLuxiangNewestCommentWithState(int state) {
    if (!commentTool) return;
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    const auto logLine = [] { fnd::log("录像评论请求"); };
    commentTool->requestNewestCommentWithState(
        state != 0, CommentTool::kCommentTypeLuxiang, logLine, logLine,
        [weakSelf] {
            const auto self = weakSelf.lock();
            if (!self) return;
            // The state is set before the reload, so the tables' questions to the tool are
            // answered under the new state. The failure path keeps the same order.
            self->commentTool->setCommentStateLuxiang(CommentTool::kStateLoaded);
            self->currentPullviewFootViewLoadMoreState();
            self->reloadTableViewData();
            self->updateRefreshTime();
        },
        [weakSelf](const std::optional<fnd::Error>& error) {
            const auto self = weakSelf.lock();
            if (!self) return;
            self->commentTool->setCommentStateLuxiang(CommentTool::kStateFailed);
            self->updateRefreshTime();
            self->requestFailWithError(error);
            self->reloadTableViewData();
        });
}

void QVDetailViewController::requestCommentsSupportWithCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment,
                                                                  const std::shared_ptr<ui::Button>& supportBtn) {
    // The tool gets the tapped button together with the comment, so it has both at hand when
    // handling the vote.
    if (commentTool) commentTool->requestCommentUpEventRequestWithTopBtn(supportBtn, comment);
}

void QVDetailViewController::requestCommentsTreadWithCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment,
                                                                const std::shared_ptr<ui::Button>& treadBtn) {
    if (commentTool) commentTool->requestCommentDownEventRequestWithTopBtn(treadBtn, comment);
}

void QVDetailViewController::pushLoginPage(const std::string& title) {
    const auto navigation = navigationController();
    // Without a navigation controller nothing is created and isPushing stays as it is, so the flag
    // is not left raised for a push that does not happen.
    if (!navigation) return;
    auto login = ui::ViewController::create<UserLoginViewController>();
    login->setTitle(title);
    login->setBarExit(true);
    // Raised before the push, as with the user page, so that code running during the transition
    // finds it set.
    isPushing = true;
    navigation->pushViewController(login, true);
}
