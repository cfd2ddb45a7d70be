/*
 * Searches day files on the device and shows the hits in one table section per day. listNBA and
 * listZuqiu hold the loaded days, and equal indexes in both must mean the same day. A search runs
 * filtAllDataWithSelectLabel, which rebuilds dataShowArr from the two lists, and then
 * updateTableview, which shows it. With too few hits, updateTableview requests one more day, and
 * takeDayResult filters again once both files are in, so the steps form a loop that ends at enough
 * hits, at kAutoLoadDays or without a network. The label drop-down only fills in the keyword and
 * starts the same search.
 */
#include "news/SearchViewController.h"

#include "app/NetworkState.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "match/QVDetailViewController.h"
#include "net/RequsetManager.h"
#include "news/DDList.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/regex/Regex.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/foundation/text/TextComparison.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Orientation.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/hud/Toast.h"
#include "schedule/RootViewController.h"
#include "ui/TableHeadV.h"

#include <algorithm>

namespace {

// The drop-down hangs directly under the search bar. In a view 320 wide it starts at x 20 and is
// 320 - 110 = 210 wide.
constexpr double kDropDownX = 20;
constexpr double kDropDownWidthInset = 110;
constexpr double kDropDownHeight = 150;

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

// The text of an item's field; none when it is missing or null.
std::optional<std::string> itemText(const fnd::Json& item, const char* key) {
    const auto it = item.find(key);
    if (it == item.end() || it->is_null()) return std::nullopt;
    // Despite its name, isEmptyStr hands back the value's text here, not a yes or no.
    return Common::isEmptyStr(*it);
}

// Sort key of an item within its day. A missing time, or one without digits, gives 0, which places
// the item after those with a positive key.
long long timeKeyOf(const fnd::Json& item) {
    const auto it = item.find("updatetime");
    if (it == item.end()) return 0;
    const std::string digits = Common::getTimeCombainWithoutDate(*it);
    return digits.empty() ? 0 : std::atoll(digits.c_str());
}

// A regular-expression text matching `text` literally.
std::string escapedForPattern(const std::string& text) {
    // The backslash is in the set too, so a typed one is also taken literally. All characters here
    // are ASCII, so the bytes of a multi-byte UTF-8 character pass through unchanged; "(a)"
    // becomes "\(a\)".
    static const std::string special = "\\^$.|?*+()[]{}-/#&~!<>=:,'\"";
    std::string escaped;
    for (const char c : text) {
        if (special.find(c) != std::string::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Returns a reference into `entry`, or to one shared empty array when the key is missing or holds
// no array. Callers can loop without a check, but must not keep the reference after `entry`
// changes or goes away.
const fnd::Json& listOf(const fnd::Json& entry, const char* key) {
    static const fnd::Json empty = fnd::Json::array();
    const auto it = entry.find(key);
    return it != entry.end() && it->is_array() ? *it : empty;
}

}  // namespace

SearchViewController::~SearchViewController() = default;

// ---- Opening ----

void SearchViewController::setupView() {
    const auto root = view();
    const double width = root->bounds().size.width;
    using namespace ui::Autoresizing;
    searchBar = ui::SearchBar::create({0, 0, width, kSearchBarHeight});
    searchBar->setAutoresizingMask(FlexibleWidth);
    searchBar->setBackgroundColor(gfx::Color::white());
    searchBar->setPlaceholder(std::string("请输入搜索的关键字"));
    searchBar->setDelegate(sharedAs<ui::SearchBarDelegate>());
    root->addSubview(searchBar);
    pullTableV = PullTableView::create(
        {0, kSearchBarHeight, width, root->bounds().size.height - kSearchBarHeight});
    pullTableV->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    pullTableV->setPullDelegate(sharedAs<PullTableViewDelegate>());
    pullTableV->setDataSource(sharedAs<ui::TableViewDataSource>());
    pullTableV->setDelegate(sharedAs<ui::TableViewDelegate>());
    pullTableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    pullTableV->setBackgroundColor(gfx::Color::white());
    pullTableV->registerHeaderFooterViewClass(kHeaderIdentifier, [](const std::string&) {
        return std::static_pointer_cast<ui::TableViewHeaderFooterView>(TableHeadV::create());
    });
    root->addSubview(pullTableV);
    // Comes last because the start of editing reaches the delegate, which uses pullTableV.
    searchBar->becomeFirstResponder();
}

void SearchViewController::setupData() {
    listNBA = fnd::Json::array();
    listZuqiu = fnd::Json::array();
    // Takes exactly three days from each list or none at all, so both start with equal length.
    // With three days taken, the next load asks for the day three days back.
    if (nbaData.is_array() && zuqiuData.is_array() && nbaData.size() > 2 && zuqiuData.size() > 2) {
        for (std::size_t i = 0; i < 3; ++i) {
            listNBA.push_back(nbaData[i]);
            listZuqiu.push_back(zuqiuData[i]);
        }
    }
}

void SearchViewController::viewDidLoad() {
    titleUMeng = "搜索";
    BaseViewController::viewDidLoad();
    setConfig();
    setSearchListV();
    getAllLabels();
}

void SearchViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Leaving the page during a refresh would otherwise leave the waiting display up until the
    // reply arrives.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void SearchViewController::setConfig() {
    switch (viewType_) {
        case 0: setTitle("视频频道搜索"); break;
        case 1: setTitle("新闻频道搜索"); break;
        case 2: setTitle("直播频道搜索"); break;
        default: break;
    }
    const std::weak_ptr<SearchViewController> weak = sharedAs<SearchViewController>();
    // Only created here; the search bar callbacks attach it to the table while the keyword is
    // being edited.
    tapGesture = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->tapEvent();
    });
}

void SearchViewController::tapEvent() { searchBar->resignFirstResponder(); }

// ---- Label catalogue and drop-down ----

void SearchViewController::getAllLabels() {
    const std::weak_ptr<SearchViewController> weak = sharedAs<SearchViewController>();
    RequsetManager::requestFeedBackBlock(
        [weak](const RequestResultPtr& result) {
            const auto self = weak.lock();
            if (!self) return;
            // A failed request leaves the earlier labels in place; a successful one replaces them,
            // even when its data is not an array and the catalogue ends up empty.
            if (result->flag != 1) {
                fnd::log("label catalogue failed: " + (result->error ? result->error->localizedDescription : ""));
                return;
            }
            self->allLabels.clear();
            if (!result->data || !result->data->is_array()) return;
            for (const auto& group : *result->data) {
                if (!group.is_object()) continue;
                for (const auto& label : listOf(group, "list")) {
                    if (!label.is_string()) continue;
                    const auto text = label.get<std::string>();
                    // These two entries are left out of the suggestions.
                    if (text != "|" && text != "其他") self->allLabels.push_back(text);
                }
            }
        },
        fnd::stringWithFormat("%@/json/label/", AppConfig::sharedManager().urlDomain()));
}

gfx::Rect SearchViewController::ddListFrame(double height) {
    return {kDropDownX, kSearchBarHeight, view()->bounds().size.width - kDropDownWidthInset, height};
}

void SearchViewController::setSearchListV() {
    ddList = ui::TableViewController::create<DDList>(ui::TableViewStyle::Plain);
    // Placed by frame only: a growing page must not stretch the closed list open.
    ddList->view()->setAutoresizingMask(ui::Autoresizing::None);
    ddList->view()->setFrame(ddListFrame(0));
    view()->addSubview(ddList->view());
    const std::weak_ptr<SearchViewController> weak = sharedAs<SearchViewController>();
    // ddList is owned by this page and holds this closure, so a strong capture would form a cycle.
    // A chosen label takes the same path as a typed keyword followed by the search button.
    ddList->searchPassValue = [weak](const std::string& label) {
        const auto self = weak.lock();
        if (!self) return;
        self->searchBar->setText(label);
        self->searchBarSearchButtonClicked(*self->searchBar);
    };
}

// Scans the whole catalogue each time, so a shortened keyword brings labels back. Duplicate labels
// in the catalogue stay duplicates.
std::vector<std::string> SearchViewController::filtAllLabelsWithKeyWord(const std::string& keyWord) const {
    std::vector<std::string> found;
    for (const auto& label : allLabels) {
        if (fnd::containsFolded(label, keyWord)) found.push_back(label);
    }
    return found;
}

// Hiding shrinks the list to height 0 instead of removing the view. ddListShown_ records the state
// so that a rotation can restore the right height.
void SearchViewController::setDDListHidden(bool hidden) {
    ddListShown_ = !hidden;
    const std::weak_ptr<ui::View> list = ddList->view();
    const gfx::Rect frame = ddListFrame(hidden ? 0 : kDropDownHeight);
    view()->bringSubviewToFront(ddList->view());
    ui::View::animateWithDuration(0.2, [list, frame] {
        if (const auto shown = list.lock()) shown->setFrame(frame);
    });
}

void SearchViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    BaseViewController::didRotateFromInterfaceOrientation(from);
    if (!ddList) return;
    // `from` is the orientation being left: coming from landscape the open list gets its full 150,
    // otherwise 60. A closed list stays at 0 and only its width is brought up to date.
    const double height = !ddListShown_ ? 0 : (ui::isLandscape(from) ? kDropDownHeight : 60);
    ddList->view()->setFrame(ddListFrame(height));
}

// ---- Search bar ----

void SearchViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& searchText) {
    // An empty text closes the list without filtering. The results in the table stay as they are
    // until a search is started.
    if (searchText.empty()) {
        setDDListHidden(true);
        return;
    }
    ddList->updateTableDataWithData(filtAllLabelsWithKeyWord(searchText), true);
    setDDListHidden(false);
}

bool SearchViewController::searchBarShouldBeginEditing(ui::SearchBar& bar) {
    bar.setShowsCancelButton(true);
    bar.cancelButton()->setTitle("取消", ui::ControlStates::Normal);
    return true;
}

// The recogniser sits on the table only during editing, so a tap there closes the keyboard;
// afterwards taps belong to the rows alone.
void SearchViewController::searchBarTextDidBeginEditing(ui::SearchBar&) { pullTableV->addGestureRecognizer(tapGesture); }

void SearchViewController::searchBarTextDidEndEditing(ui::SearchBar& bar) {
    pullTableV->removeGestureRecognizer(tapGesture);
    bar.setShowsCancelButton(false);
}

void SearchViewController::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    setDDListHidden(true);
    bar.resignFirstResponder();
}

// Also called directly when a label is picked from the drop-down, after its text has been put into
// the search bar.
void SearchViewController::searchBarSearchButtonClicked(ui::SearchBar& bar) {
    setDDListHidden(true);
    bar.resignFirstResponder();
    filtAllDataWithSelectLabel();
}

// ---- Filtering and showing ----

std::function<bool(const std::string&)> SearchViewController::keywordMatcher(const std::string& keyword) {
    const fnd::RegexOptions options{false, kRegexTimeLimitMs};
    // The keyword is first tried as a regular expression. matchesWhole needs the pattern to cover
    // the full text, hence the lazy wildcards on both sides: "nba" finds "The NBA final". A
    // keyword such as "[nba" does not compile and goes to the escaped form on the next line.
    auto regex = fnd::Regex::compile(fnd::stringWithFormat(".*?(?i)%@.*?", keyword), options);
    if (!regex) regex = fnd::Regex::compile(".*?(?i)" + escapedForPattern(keyword) + ".*?", options);
    if (!regex) return [](const std::string&) { return false; };
    return [compiled = *regex](const std::string& text) {
        // The status is checked as well as the result, so a match stopped by the time limit counts
        // as a miss.
        fnd::RegexStatus status = fnd::RegexStatus::ok;
        return compiled.matchesWhole(text, &status) && status == fnd::RegexStatus::ok;
    };
}

void SearchViewController::filtAllDataWithSelectLabel() {
    const std::string keyword = searchBar->text();
    const auto matches = keywordMatcher(keyword);
    const auto itemMatches = [&matches](const fnd::Json& item) {
        // The fields are tried in this order and the first hit is enough, so an item is added once
        // even if several fields match.
        for (const char* key : {"lable", "title", "label"}) {
            const auto text = itemText(item, key);
            if (text && matches(*text)) return true;
        }
        return false;
    };
    dataShowArr = fnd::Json::array();
    // Only days present in both lists are shown; with 4 and 3 entries the fourth is left out.
    const std::size_t days = std::min(listNBA.size(), listZuqiu.size());
    for (std::size_t i = 0; i < days; ++i) {
        const fnd::Json& basketball = listNBA[i];
        const fnd::Json& football = listZuqiu[i];
        if (basketball.value("date", fnd::Json()) != football.value("date", fnd::Json())) {
            fnd::log("search: day files of different dates paired");
        }
        std::vector<fnd::Json> found;
        for (const fnd::Json* entry : {&basketball, &football}) {
            for (const auto& item : listOf(*entry, "video_arr")) {
                if (item.is_object() && itemMatches(item)) found.push_back(item);
            }
        }
        // Newest first across both sports. The stable sort keeps items of equal time in the order
        // they were collected, basketball before football.
        std::stable_sort(found.begin(), found.end(),
                         [](const fnd::Json& a, const fnd::Json& b) { return timeKeyOf(a) > timeKeyOf(b); });
        // A day without hits is still added, with an empty array. The size of dataShowArr
        // therefore equals the number of paired days, which updateTableview compares with
        // kAutoLoadDays.
        dataShowArr.push_back({{"date", basketball.value("date", fnd::Json())},
                               {"video_arr", fnd::Json(found)},
                               {"date_str", basketball.value("date_str", fnd::Json())}});
    }
    updateTableview();
}

long SearchViewController::numberInfoInTableview() const {
    long count = 0;
    for (const auto& section : dataShowArr) count += static_cast<long>(listOf(section, "video_arr").size());
    return count;
}

void SearchViewController::updateTableview() {
    // Undoes what an earlier call set for an empty or short result before choosing the look for
    // the new count.
    pullTableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    pullTableV->setBackgroundView(nullptr);
    Common::hideAlertTextOnView(pullTableV);
    const long count = numberInfoInTableview();
    if (count == 0) {
        pullTableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        pullTableV->setBackgroundView(Common::showAlertTextUsingBackgroundOnViewFrame(
            pullTableV, 0.1, std::string("无相关的数据"), std::string("上拉多加载几天试试"), true, nullptr, {}));
    } else if (count < 10) {
        pullTableV->setBackgroundView(Common::showFootViewOnTableV(*pullTableV, "上拉可加载更多", 20));
    }
    pullTableV->reloadData();
    const long threshold = isPad() ? 20 : 10;
    // Each round adds a day to both lists, so the loop ends at 7 days at the latest. Starting from
    // 3 days with too few hits, up to 4 more are loaded. If a load is already running, the call
    // does nothing and that load's end leads back here.
    if (count < threshold && dataShowArr.size() < kAutoLoadDays && !networkLost()) {
        pullTableViewDidTriggerLoadMore(*pullTableV);
        // Skips delayToSetPullState so that the pull indicators keep running until the last round.
        return;
    }
    delayToSetPullState();
}

// Acts at once, whatever its name says: it ends the waiting display and both pull indicators.
// Every route that starts no further load has to reach it.
void SearchViewController::delayToSetPullState() {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    pullTableV->setPullTableIsRefreshing(false);
    pullTableV->setPullTableIsLoadingMore(false);
}

// ---- Loading days ----

std::string SearchViewController::getRequestTime(bool isRefresh, long dayCount) {
    fnd::Date day = Common::getNowDate();
    // Days are counted back in steps of 86400 seconds. With 2 days loaded, today and yesterday,
    // dayCount is 2 and gives the day before yesterday.
    if (!isRefresh) day = day.adding(-static_cast<double>(dayCount) * 86400);
    const std::string description = fnd::utcDescription(day);
    // Keeps the part before the first space, which is the date of the UTC description.
    return description.substr(0, description.find(' '));
}

void SearchViewController::pullTableViewDidTriggerRefresh(PullTableView&) {
    if (isLoadingDays) return;
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // A refresh asks for today only and takeDayResult then drops the older days; the automatic
    // loading fetches them again if hits are short.
    pullRequestTaleDataWithTime(getRequestTime(true, 0), true);
}

void SearchViewController::pullTableViewDidTriggerLoadMore(PullTableView&) {
    if (isLoadingDays) return;
    // The number of loaded days is also the distance back to the next one: 0 asks for today, 3 for
    // the day three days ago.
    pullRequestTaleDataWithTime(getRequestTime(false, static_cast<long>(listNBA.size())), false);
}

std::string SearchViewController::dayFileBase(const char* sport) const {
    // View types 1 and 2 both read the news files. takeDayResult recognises the sport by these
    // same paths, so a change here must be made there too.
    const char* channel = viewType_ == 0 ? "video" : "news";
    return fnd::stringWithFormat("%@/json/%s/%s/", AppConfig::sharedManager().urlDomain(), channel, sport);
}

void SearchViewController::pullRequestTaleDataWithTime(const std::string& day, bool isRefresh) {
    searchBar->resignFirstResponder();
    // No request goes out here, so no result will end the pull state; the delayed call does it
    // instead. isLoadingDays is still unset and later pulls are accepted.
    if (searchBar->text().empty()) {
        ui::Toast::showText("没有搜索的关键字", 2);
        const std::weak_ptr<SearchViewController> weak = sharedAs<SearchViewController>();
        fnd::RunLoop::main().postAfter(0.3, [weak] {
            if (const auto self = weak.lock()) self->delayToSetPullState();
        });
        return;
    }
    const std::string htm = AppConfig::sharedManager().urlHtm;
    const std::string key = Common::getTimeIdentify();
    const std::vector<std::string> urls{
        fnd::stringWithFormat("%@%@.%@?key=%@", dayFileBase("nba"), day, htm, key),
        fnd::stringWithFormat("%@%@.%@?key=%@", dayFileBase("zuqiu"), day, htm, key)};
    // Set before the request and cleared by the result marked allURLFinish. In between, both pull
    // handlers return early, so no second day can mix into the lists.
    isLoadingDays = true;
    const std::weak_ptr<SearchViewController> weak = sharedAs<SearchViewController>();
    RequsetManager::sharedRequest()->requestFeedBackBlockOnInstance(
        [weak, isRefresh](const RequestResultPtr& result) {
            if (const auto self = weak.lock()) self->takeDayResult(result, isRefresh);
        },
        urls);
}

// Runs once for each of the two files. The list is chosen by the address of the result and not by
// order of arrival.
void SearchViewController::takeDayResult(const RequestResultPtr& result, bool isRefresh) {
    if (isRefresh) pullTableV->setPullLastRefreshDate(Common::getNowDate());
    // A failed file is still appended, as an entry holding only its date. Skipping it would leave
    // one list shorter and shift its later days against the other's.
    const fnd::Json entry = dealRequestData(result->flag == 1 ? result->data : std::nullopt, result->url);
    const auto parsed = fnd::Url::parse(result->url);
    const std::string path = parsed ? parsed->path() : result->url;
    const bool basketball = fnd::contains(path, "/json/video/nba/") || fnd::contains(path, "/json/news/nba/");
    fnd::Json& list = basketball ? listNBA : listZuqiu;
    // A refresh brings one result per sport, so each list is emptied once, just before its new
    // first day goes in.
    if (isRefresh) list = fnd::Json::array();
    list.push_back(entry);
    // Filtering waits for the second file; before that the two lists can differ in length.
    if (!result->allURLFinish) return;
    isLoadingDays = false;
    filtAllDataWithSelectLabel();
}

fnd::Json SearchViewController::dealRequestData(const std::optional<fnd::Json>& data, const std::string& requestURL) {
    if (data && data->is_object()) return *data;
    const auto parsed = fnd::Url::parse(requestURL);
    std::string path = parsed ? parsed->path() : requestURL.substr(0, requestURL.find('?'));
    const auto slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // The file name starts with the day, and a date written as YYYY-MM-DD is 10 characters long,
    // so the cut drops the extension. A shorter name is kept whole.
    return {{"date", last.substr(0, std::min<std::size_t>(10, last.size()))}};
}

// ---- Table ----

const fnd::Json* SearchViewController::itemAt(const ui::IndexPath& indexPath) const {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= dataShowArr.size()) return nullptr;
    const auto& items = listOf(dataShowArr[static_cast<std::size_t>(indexPath.section)], "video_arr");
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(indexPath.row)];
}

long SearchViewController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataShowArr.size()); }

long SearchViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (section < 0 || static_cast<std::size_t>(section) >= dataShowArr.size()) return 0;
    return static_cast<long>(listOf(dataShowArr[static_cast<std::size_t>(section)], "video_arr").size());
}

double SearchViewController::tableViewHeightForHeaderInSection(ui::TableView& table, long section) {
    // Days without hits remain sections, so they get height 0 to leave no bare header behind.
    return tableViewNumberOfRowsInSection(table, section) > 0 ? kHeaderHeight : 0;
}

std::shared_ptr<ui::View> SearchViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    // Comes from the class registered in setupView under the same identifier.
    auto header = table.dequeueReusableHeaderFooterViewWithIdentifier(kHeaderIdentifier);
    if (!header) return nullptr;
    header->setFrame({0, 0, table.bounds().size.width, kHeaderHeight});
    const auto& entry = dataShowArr[static_cast<std::size_t>(section)];
    header->textLabel()->setText(itemText(entry, "date_str").value_or(""));
    return header;
}

std::shared_ptr<ui::TableViewCell> SearchViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = ui::TableViewCell::create<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    const fnd::Json* item = itemAt(indexPath);
    const std::string title = item ? itemText(*item, "title").value_or("") : std::string();
    const auto text = cell->textLabel();
    text->setText(title);
    text->setFont(gfx::Font::boldSystemFont(14));
    // Read state is looked up by title, so items with the same title turn grey together. Text,
    // font and colour are set on every call because a reused cell still carries those of its
    // former row.
    text->setTextColor(RootViewController::newsItemIsRead(title) ? gfx::Color::lightGray() : gfx::Color::darkText());
    return cell;
}

void SearchViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const fnd::Json* item = itemAt(indexPath);
    if (!item) return;
    // Marked before the row is reloaded below, so that the reload already draws it in the read
    // colour.
    RootViewController::markNewsItemRead(itemText(*item, "title").value_or(""));
    auto detail = ui::ViewController::create<QVDetailViewController>();
    detail->setNeiyeLinkURL(itemText(*item, "url").value_or(""), 3);
    if (const auto navigation = navigationController()) navigation->pushViewController(detail, true);
    table.reloadRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
}
