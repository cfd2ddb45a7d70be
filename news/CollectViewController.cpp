/*
 * Shows the saved favourites in three tabs, newest first, and lets the user delete or open one.
 * initTableData copies the file's lists into arrTabs; the table methods work on the current list
 * through arrShow and use recordIndexOfRow to get from a row to a record. A deletion changes the
 * list in memory, then the file, then the table. After a record has been opened, the lists are
 * read again on return, since the opened page may have changed the file.
 */
#include "news/CollectViewController.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/UnreadableFile.h"
#include "match/QVDetailViewController.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/foundation/net/Url.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"
#include "web/RouterHosts.h"
#include "web/WebViewController.h"

namespace {

// Indexed by collectType, so the order has to follow that of the tabs.
constexpr std::array<const char*, 3> kTabTitles{"直播", "视频", "新闻"};

// A string entry of a record; none when missing or not a string.
std::optional<std::string> recordString(const fnd::Json& record, const char* key) {
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

void CollectViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    kit::Analytics::shared().event("left_collect");
    titleUMeng = "收藏";
    setTitle("我的收藏");
    setStatisName("我的收藏");
    initTableData();
    buildRecordTabs();
    collectType = 0;
    // Comes after the lists are loaded, because it decides on the empty state from their content.
    showAlertView();
}

void CollectViewController::viewDidAppear(bool animated) {
    RecordTabsViewController::viewDidAppear(animated);
    // The first appearance needs no reload, as viewDidLoad has just read the file. The flag is set
    // when a record is opened and cleared here, so one visit causes one reload.
    if (!isPushToDetail) return;
    isPushToDetail = false;
    initTableData();
    tableV->reloadData();
}

void CollectViewController::initTableData() {
    // A file that cannot be read shows as three empty lists.
    const fnd::Json file = readDictionaryOrSetAside(kCollectFileName).value_or(fnd::Json::object());
    for (std::size_t i = 0; i < kCollectKeys.size(); ++i) {
        // Starting from an empty array keeps a reload from adding the same records twice, and
        // empties a tab whose list has gone from the file.
        arrTabs[i] = fnd::Json::array();
        const auto it = file.find(kCollectKeys[i]);
        if (it == file.end() || !it->is_array()) continue;
        for (const auto& record : *it) {
            // Entries that are not objects are left out, so the next save writes the lists without
            // them.
            if (record.is_object()) arrTabs[i].push_back(record);
        }
    }
}

bool CollectViewController::saveCollectTypeDataInkeychain() {
    // The file is read again so that entries outside the three lists survive the save. When an
    // unreadable file stays in place, the save is refused and the file is not overwritten.
    auto file = readDictionaryOrSetAside(kCollectFileName);
    if (!file) return false;
    for (std::size_t i = 0; i < kCollectKeys.size(); ++i) (*file)[kCollectKeys[i]] = arrTabs[i];
    return Common::plistWriteDicToFile(*file, kCollectFileName);
}

void CollectViewController::btnSelectIndexAction(long index) {
    // Tabs count from 1 here but collectType counts from 0: index 2 selects collectType 1 and the
    // second title.
    if (index < 1 || index > 3) return;
    collectType = index - 1;
    showAlertView();
    setStatisName(std::string(kTabTitles[static_cast<std::size_t>(collectType)]));
    statisAdd();
    tableV->reloadData();
}

void CollectViewController::showAlertView() { showEmptyState(arrShow().empty(), "暂无收藏"); }

void CollectViewController::clearAllRecords() {
    // Clears all three tabs, not just the one on screen, since the lists share this file.
    Common::plistDeletaFileDataWithFileName(kCollectFileName);
    for (auto& tab : arrTabs) tab = fnd::Json::array();
}

// Records are stored oldest first and shown newest first. With three records, row 0 is record 2
// and row 2 is record 0; row 3 or a negative row gives none, as does every row of an empty list.
std::optional<std::size_t> CollectViewController::recordIndexOfRow(long row) {
    const auto count = static_cast<long>(arrShow().size());
    if (row < 0 || row >= count) return std::nullopt;
    return static_cast<std::size_t>(count - 1 - row);
}

long CollectViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(arrShow().size());
}

std::shared_ptr<ui::TableViewCell> CollectViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
    const auto index = recordIndexOfRow(indexPath.row);
    if (!index) return cell;
    const auto text = cell->textLabel();
    // Set even when the title is missing, since a reused cell still carries the text of its
    // previous row.
    text->setText(recordString(arrShow()[*index], "title").value_or(""));
    // Zero lifts the line limit, so a long title wraps.
    text->setNumberOfLines(0);
    text->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    text->setFont(AppConfig::sharedManager().fontBigSystem());
    return cell;
}

void CollectViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                                         ui::TableViewCellEditingStyle style,
                                                                         const ui::IndexPath& indexPath) {
    const auto index = recordIndexOfRow(indexPath.row);
    if (style != ui::TableViewCellEditingStyle::Delete || !index) return;
    auto& records = arrShow();
    const auto at = records.begin() + static_cast<std::ptrdiff_t>(*index);
    // A copy, because erasing destroys the record and a failed save has to put it back at the same
    // position.
    const fnd::Json removed = *at;
    records.erase(at);
    // A record that could not be removed from the file keeps its row.
    if (!saveCollectTypeDataInkeychain()) {
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(*index), removed);
        return;
    }
    // By now the list is one shorter, so the table gets the new row count if it asks during the
    // animation.
    table.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
}

// Turns an address on a subdomain of the app's own domain into the path of its page, and gives
// none for other addresses. With own domain D, "a.D/news/web/x/1.json?key=2" loses the prefix,
// then all up to D, then the query, and ends as "/x/1.htm".
std::optional<std::string> CollectViewController::neiyePathOfURL(const std::string& url) {
    const std::string domain = RouterHosts::ownDomain();
    // The empty check matters: without it the search would be for a lone dot, which nearly any
    // address contains.
    if (domain.empty() || !fnd::contains(url, "." + domain)) return std::nullopt;
    std::string path = url;
    for (const char* prefix : {"news/web/", "m/ios/", "news/ios/", "m/newios/"}) path = fnd::replaceAll(path, prefix, "");
    if (const auto at = path.rfind(domain); at != std::string::npos) path = path.substr(at + domain.size());
    if (const auto query = path.find("?key="); query != std::string::npos) path = path.substr(0, query);
    return fnd::replaceAll(path, "json", "htm");
}

// Addresses that neiyePathOfURL accepts open in the app's detail page; the rest, including a
// record without an address, go to the web page controller.
std::shared_ptr<ui::ViewController> CollectViewController::pageForRecord(const fnd::Json& record, long collectType) {
    const std::string url = recordString(record, "url").value_or("");
    if (const auto path = neiyePathOfURL(url)) {
        auto detail = ui::ViewController::create<QVDetailViewController>();
        // The recording, match and label values are passed on for records of the first tab only.
        if (collectType == 0) {
            if (const auto luxiang = recordString(record, "luxiangURL"); luxiang && !luxiang->empty()) {
                detail->setLuxiangNeiyeWithURL(*luxiang);
            }
            if (const auto matchID = recordString(record, "matchID")) detail->setMatchID(*matchID);
            if (const auto labels = recordString(record, "labels")) detail->setNeiyeLabels(*labels);
        }
        detail->setNeiyeLinkURL(*path, 3);
        return detail;
    }
    auto browser = ui::ViewController::create<WebViewController>();
    // An address that cannot be parsed is handed over as plain text, so the page still receives
    // what was stored.
    if (const auto parsed = fnd::Url::parse(url)) browser->data = *parsed;
    else browser->data = url;
    browser->fileName = recordString(record, "title").value_or("");
    return browser;
}

void CollectViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto index = recordIndexOfRow(indexPath.row);
    if (!index) return;
    auto page = pageForRecord(arrShow()[*index], collectType);
    // Makes viewDidAppear read the file again when the user comes back.
    isPushToDetail = true;
    if (const auto navigation = navigationController()) navigation->pushViewController(page, true);
}
