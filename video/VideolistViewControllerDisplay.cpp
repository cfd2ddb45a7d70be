// The video tab's tables: one section per day, video rows and banner rows, taps that open the
// inside page, and the empty and error states drawn over a list.

#include "video/VideolistViewController.h"

#include "app/KRTBannerContent.h"
#include "app/NetworkState.h"
#include "app/QVBannerTableViewCell.h"
#include "core/Common.h"
#include "core/HostTable.h"
#include "follow/AttentionTeamManager.h"
#include "match/QVDetailViewController.h"
#include "news/QVInformationCommonTableViewCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "ui/ScreensByName.h"
#include "ui/QVLabel.h"
#include "ui/SettingBaseViewController.h"
#include "ui/SingleShowAlert.h"

// ---- Redisplay ----

void VideolistViewController::updateTableView() {
    Common::hideWaitingOnViewControl(sharedAs<VideolistViewController>());
    reloadTableVData();
    // Comes after the redraw because it can start another load: a thin followed list asks for the
    // next older day here, and the redraw would otherwise clear the loading state of that new
    // request.
    focusAutoLoadMore();
}

// Puts the texts behind the rows as the table's background view. When a tap handler is given, a
// second call without texts carries the same tap. reloadTableVData removes both again at its
// start, so a message lasts until the next redraw.
void VideolistViewController::showBackgroundText(const std::string& text, const std::string& subText,
                                                 std::function<void()> tap) {
    const std::weak_ptr<VideolistViewController> weak = sharedAs<VideolistViewController>();
    pullTableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    pullTableV->setBackgroundView(
        Common::showAlertTextUsingBackgroundOnViewFrame(pullTableV, 0, text, subText, true, tap, weak));
    if (tap) Common::showAlertTextOnViewFrame(pullTableV, 0, std::nullopt, std::nullopt, tap, weak);
}

// Resets what an earlier pass may have left (scrolling off, no separators, a message) and then
// sets up the message for the present state. The reset has to come first, or an old message would
// stay behind a list that has rows again. Without a table it does nothing.
void VideolistViewController::reloadTableVData() {
    if (!pullTableV) return;
    const auto self = sharedAs<VideolistViewController>();
    const std::weak_ptr<VideolistViewController> weak = self;
    auto& table = *pullTableV;
    table.setScrollEnabled(true);
    table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    table.setSeparatorInset({});
    table.setBackgroundView(nullptr);
    Common::hideWaitingOnViewControl(self);
    Common::hideAlertTextOnView(pullTableV);
    // Three followed-list states get a message: teams are followed but focusType is 3, days are
    // held but no row in them counts as shown, or no team is followed. With teams followed and no
    // day held yet, no text is drawn.
    if (type == 3) {
        if (!_focusArr.empty() && focusType == 3) {
            table.setScrollEnabled(false);
            // Cleared before reloadData below, so that the table finds no sections to draw over
            // the message.
            focusList.clear();
            showBackgroundText("您关注的球队不是篮球或足球类型", "在此处暂无数据", nullptr);
        } else if (!_focusArr.empty() && !focusList.empty() && numberOfShowArr(focusList) == 0) {
            // Scrolling stays on in this case, because the text tells the user to pull up for more
            // days.
            showBackgroundText("关注球队暂无数据", "上拉多加载几天试试", nullptr);
        } else if (_focusArr.empty()) {
            table.setScrollEnabled(false);
            showBackgroundText("未关注球队", "点我去关注你喜欢的球队", [weak] {
                if (const auto screen = weak.lock()) screen->tapOpenFocusMenu();
            });
        }
    }
    // The replay message looks at the list of the chosen segment: 0 is basketball, any other is
    // football. A missing segmented control counts as 0. The type test keeps this message from
    // replacing one set above for the followed list.
    if (_switchBtn && _switchBtn->selectIndex == 3 && type != 3) {
        const long segment = segmentedControl ? segmentedControl->selectedSegmentIndex() : 0;
        if (numberOfShowArr(segment == 0 ? arrLuXiangNBA : arrLuXiangZuQiu) == 0) {
            showBackgroundText("无录像视频", "点我加载更多试试", [weak] {
                if (const auto screen = weak.lock()) screen->loadMoreLuxiangClick();
            });
        }
    }
    // Needed after the checks above, since they can empty focusList. Both pull flags are cleared
    // together, so the caller need not know whether a refresh or a load more led here.
    table.reloadData();
    table.setPullTableIsLoadingMore(false);
    table.setPullTableIsRefreshing(false);
}

// Keeps the rows already on show. A timeout raises an alert whether or not there are rows, while
// another failure, or a missing error value, is shown just when the list is empty. In both cases
// an empty list offers a tap that refreshes.
void VideolistViewController::requestFailWithError(const std::optional<fnd::Error>& error) {
    const auto self = sharedAs<VideolistViewController>();
    const std::weak_ptr<VideolistViewController> weak = self;
    Common::hideWaitingOnViewControl(self);
    const auto* list = currentShowDataArr();
    // A type without a list counts as empty, so the retry text appears there too.
    const bool empty = !list || list->empty();
    // Holds the screen weakly, because the handler stays with the table's message and may be
    // tapped long after this method returns.
    const auto refresh = [weak] {
        if (const auto screen = weak.lock()) screen->pullRefreshEvent();
    };
    if (error && fnd::isTimeOut(*error)) {
        SingleShowAlert::sharedWithTitle("您的网络不给力", "", {}, std::string("确定"), std::nullopt)->show();
        if (empty && pullTableV) {
            pullTableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
            Common::showAlertTextOnViewFrame(pullTableV, 0, std::string("请求超时"), std::string("点我重新开始加载"),
                                             refresh, weak);
        }
    } else if (empty && pullTableV) {
        pullTableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        Common::showAlertTextOnViewFrame(pullTableV, 0, std::string(networkLost() ? "当前无网络连接" : "暂无数据"),
                                         std::string("点我刷新试试"), refresh, weak);
    }
    // No redraw happens on failure, so the flags that reloadTableVData would clear are cleared
    // here.
    if (pullTableV) {
        pullTableV->setPullTableIsLoadingMore(false);
        pullTableV->setPullTableIsRefreshing(false);
    }
}

// ---- Rows ----

const VideoRow* VideolistViewController::rowAt(const ui::IndexPath& indexPath) {
    // The pointer returned leads into the list on show and is good only until that list changes,
    // so use it at once and don't keep it. Null means that the path no longer fits the list, for
    // instance after a refresh shortened it, and the callers treat that as an ordinary case.
    const auto* list = currentShowDataArr();
    // Negative sections are refused before the cast to an unsigned type, which would turn -1 into
    // a huge number.
    if (!list || indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= list->size()) return nullptr;
    const auto& rows = (*list)[static_cast<std::size_t>(indexPath.section)].rows;
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(indexPath.row)];
}

long VideolistViewController::numberOfSectionsInTableView(ui::TableView&) {
    // A day without rows still counts as a section, so section numbers equal positions in the
    // list, as rowAt expects.
    const auto* list = currentShowDataArr();
    return list ? static_cast<long>(list->size()) : 0;
}

long VideolistViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    const auto* list = currentShowDataArr();
    if (!list || section < 0 || static_cast<std::size_t>(section) >= list->size()) return 0;
    return static_cast<long>((*list)[static_cast<std::size_t>(section)].rows.size());
}

double VideolistViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The order of the tests matters: a banner with a video gets the fixed banner height even if
    // its image is screen wide. A screen-wide image is measured against the table, and other
    // banners share the video row's height, as does a path without a row.
    const auto* row = rowAt(indexPath);
    const auto banner = row ? bannerOfRow(*row) : nullptr;
    if (!banner) return kVideoRowHeight;
    if (!banner->videoUrl.empty()) return kVideoBannerHeight;
    if (banner->isScreenWidthImage()) return QVBannerTableViewCell::heightForBanner(*banner, table);
    return kVideoRowHeight;
}

std::string VideolistViewController::thumbnailAddress(const fnd::Json& item) {
    // Turns the page address of a video into its picture path: "/a-b-1.htm" becomes "/a/b/1.jpg",
    // and the result ends in "/v/thumb/a/b/1.jpg". No slash is put in between, so the url has to
    // bring its leading one.
    const auto path = fnd::replaceAll(fnd::replaceAll(videoItemText(item, "url"), "-", "/"), "htm", "jpg");
    auto host = HostTable::shared().host("picture");
    // The icon picture host is always reached over a plain connection.
    if (host.rfind("https://", 0) == 0) host = "http://" + host.substr(8);
    return host + "/v/thumb" + path;
}

std::shared_ptr<ui::TableViewCell> VideolistViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    // Banner rows leave early with a cell of their own. A path without a row still gets a cell,
    // just not filled, because the table has to be given one.
    const auto* row = rowAt(indexPath);
    if (row) {
        if (const auto banner = bannerOfRow(*row)) return VideoBannerCellWithBannerItem(banner, table, indexPath);
    }
    auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QVInformationCommonTableViewCell::kIdentifier));
    if (!cell) cell = QVInformationCommonTableViewCell::create();
    // A reused cell may come from a row that showed these two views, so they are hidden each time.
    if (cell->lblBanner) cell->lblBanner->setHidden(true);
    if (cell->top) cell->top->setHidden(true);
    if (const auto* item = row ? videoItemOf(*row) : nullptr) {
        // Types 5 and 6 are the replay lists. openVideoItem builds the title with the same test,
        // and it has to stay the same there, since the title is the key under which a video is
        // marked as opened.
        const bool replay = type == 5 || type == 6;
        cell->setupWithHeadImageUrl(thumbnailAddress(*item), videoItemTitle(*item, replay),
                                    videoItemText(*item, "createtime"), videoItemText(*item, "pinglun"), true, false);
    }
    return cell;
}

void VideolistViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                        const ui::IndexPath&) {
    cell.setSeparatorInset({});
}

void VideolistViewController::tableViewDidEndDisplayingCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                             const ui::IndexPath&) {
    auto* row = dynamic_cast<QVInformationCommonTableViewCell*>(&cell);
    // The conditional yields a temporary, which this reference keeps alive to the end of the
    // method. A non-null banner also implies a non-null row, so the call below needs no second
    // check.
    const auto& banner = row ? row->bannerItem() : nullptr;
    if (banner && !banner->videoUrl.empty()) row->pausePlay();
}

void VideolistViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Done before the lookup, so that a tap on a path without a row does not leave the row
    // highlighted.
    table.deselectRowAtIndexPath(indexPath, true);
    const auto* row = rowAt(indexPath);
    if (!row) return;
    if (const auto banner = bannerOfRow(*row)) {
        clickBannerEventWithItem(banner, table, indexPath);
        return;
    }
    if (const auto* item = videoItemOf(*row)) openVideoItem(*item, table, indexPath);
}

void VideolistViewController::openVideoItem(const fnd::Json& item, ui::TableView& table, const ui::IndexPath& indexPath) {
    // The title is the key of the stored mark, so two videos with equal titles share it.
    const auto title = videoItemTitle(item, type == 5 || type == 6);
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setObject(true, title);
    defaults.synchronize();
    // The table may have no cell for this row, or one of another class. The cast then gives null
    // and the stored mark alone remains.
    if (const auto cell = std::dynamic_pointer_cast<QVInformationCommonTableViewCell>(table.cellForRowAtIndexPath(indexPath))) {
        cell->isRead();
    }
    // Items may spell the key "lable". That spelling wins whenever the key exists, even if its
    // text is empty.
    const std::string labels = item.is_object() && item.contains("lable") ? videoItemText(item, "lable")
                                                                           : videoItemText(item, "label");
    auto detail = ui::ViewController::create<QVDetailViewController>();
    detail->setNeiyeLabels(labels);
    detail->setNeiyeLinkURL(videoItemText(item, "url"), 1);
    detail->setHidesBottomBarWhenPushed(true);
    if (const auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

// ---- Pull events and drags ----

void VideolistViewController::pullTableViewDidTriggerRefresh(PullTableView&) {
    // A pull by the user resets the closed mark of this list's banner before the refresh asks for
    // banners again. The retry tap after a failure calls pullRefreshEvent directly and leaves the
    // mark as it was.
    dictBannerIsClosed[std::to_string(type)] = false;
    pullRefreshEvent();
    statisAdd();
}

void VideolistViewController::pullTableViewDidTriggerLoadMore(PullTableView&) { pullLoadMoreEvent(); }

// Tap on the empty replay message; the list to extend follows from type, as with a pull.
void VideolistViewController::loadMoreLuxiangClick() { pullLoadMoreEvent(); }

void VideolistViewController::tapOpenFocusMenu() {
    const auto chooser = screenNamed("FocusViewController");
    const auto navigation = navigationController();
    // Both are needed before anything is changed, so an unknown screen name or a missing
    // navigation controller makes the tap do nothing.
    if (!chooser || !navigation) return;
    if (const auto setting = std::dynamic_pointer_cast<SettingBaseViewController>(chooser)) setting->barExit = true;
    chooser->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(chooser, true);
}

void VideolistViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    BaeScrollViewController::scrollViewWillBeginDragging(scrollView);
    auto* table = dynamic_cast<ui::TableView*>(&scrollView);
    if (!table) return;
    // The finger's position is kept relative to the row it started on: a touch at y 230 in a row
    // that begins at y 200 is stored as 30. A drag that starts outside the rows leaves the stored
    // point alone.
    const auto location = table->panGestureRecognizer()->locationInView(table);
    if (const auto indexPath = table->indexPathForRowAtPoint(location)) {
        const auto rowFrame = table->rectForRowAtIndexPath(*indexPath);
        touchesBeginPoint = {location.x - rowFrame.origin.x, location.y - rowFrame.origin.y};
    }
}

void VideolistViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) {
    BaeScrollViewController::scrollViewDidEndDraggingWillDecelerate(scrollView, decelerate);
    if (!dynamic_cast<ui::TableView*>(&scrollView)) return;
    const std::weak_ptr<VideolistViewController> weak = sharedAs<VideolistViewController>();
    // The point stays readable for a quarter of a second after the finger lifts and then goes back
    // to zero. The weak pointer covers a screen that is closed in the meantime.
    fnd::RunLoop::main().postAfter(
        0.25,
        [weak] {
            if (const auto screen = weak.lock()) screen->touchesBeginPoint = {};
        },
        this);
}
