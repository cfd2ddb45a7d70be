/*
 * Lists the viewing history in three tabs and reopens a page on a tap. initTableData takes the
 * records from HistoryManager and distributes them by page kind into arrTabs; the table methods
 * then work on arrShow, the array picked by shownTab. Deletions are made in both the store and the
 * arrays, so they need no fresh read. Opening a row sets isPushNext, which makes the next
 * viewWillAppear read the store again.
 */
#include "news/HistoryVideoNewsVC.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "match/QVDetailViewController.h"
#include "news/HistoryManager.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"

void HistoryVideoNewsVC::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    kit::Analytics::shared().event("left_history");
    titleUMeng = "历史";
    setTitle("观看历史");
    setStatisName("我的历史");
    // showAlertView looks at arrShow, so the records must be loaded and the tab chosen before it
    // runs.
    initTableData();
    shownTab = 0;
    buildRecordTabs();
    showAlertView();
}

void HistoryVideoNewsVC::viewWillAppear(bool animated) {
    RecordTabsViewController::viewWillAppear(animated);
    // The store is read again only after a row was opened, since the history can change while that
    // page is in front.
    if (!isPushNext) return;
    isPushNext = false;
    initTableData();
    tableV->reloadData();
}

void HistoryVideoNewsVC::initTableData() {
    for (auto& tab : arrTabs) tab.clear();
    for (auto& record : HistoryManager::sharedDownloadManager().hisGetAllRecord()) {
        const long long kind = Common::getNeiyeFilenameType(record.infoFilename);
        // The kind doubles as the array index, so it is checked before the cast. A record of kind
        // 3 is left out of the tabs but stays in the store.
        if (kind >= 0 && kind <= 2) arrTabs[static_cast<std::size_t>(kind)].push_back(std::move(record));
    }
}

void HistoryVideoNewsVC::btnSelectIndexAction(long index) {
    // The buttons count from 1 and the arrays from 0, so index 3 shows arrTabs[2].
    if (index >= 1 && index <= 3) shownTab = static_cast<int>(index - 1);
    // Must follow the change of shownTab, or the empty state would be judged on the former tab.
    showAlertView();
    tableV->reloadData();
}

void HistoryVideoNewsVC::showAlertView() { showEmptyState(arrShow().empty(), "暂无浏览历史"); }

void HistoryVideoNewsVC::clearAllRecords() {
    HistoryManager::sharedDownloadManager().hisREmoveAllData();
    // All three arrays are emptied, not just the shown one, because the store drops records of
    // every kind.
    for (auto& tab : arrTabs) tab.clear();
}

long HistoryVideoNewsVC::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(arrShow().size());
}

std::shared_ptr<ui::TableViewCell> HistoryVideoNewsVC::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Subtitle, kCellIdentifier);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A negative row becomes a huge number in the cast, so this one check covers both ends.
    if (row >= arrShow().size()) return cell;
    const HistoryInfo& record = arrShow()[row];
    const auto text = cell->textLabel();
    // Only these two exact tags are taken out; other markup in a title stays in the text.
    text->setText(fnd::replaceAll(fnd::replaceAll(record.infoTitle, "<b>", ""), "</b>", ""));
    text->setNumberOfLines(0);
    text->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    text->setFont(AppConfig::sharedManager().fontBigSystem());
    cell->detailTextLabel()->setText(record.infoTime);
    return cell;
}

void HistoryVideoNewsVC::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                                      ui::TableViewCellEditingStyle style,
                                                                      const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (style != ui::TableViewCellEditingStyle::Delete || row >= arrShow().size()) return;
    // The store is told first because the file name is read from the array entry that the next
    // line erases.
    HistoryManager::sharedDownloadManager().hisRemoveRecordWithFilename(arrShow()[row].infoFilename);
    // The array shrinks before the table is told, so the row count it asks for already matches the
    // removed row.
    arrShow().erase(arrShow().begin() + static_cast<std::ptrdiff_t>(row));
    table.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
}

void HistoryVideoNewsVC::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= arrShow().size()) return;
    // A copy, so the record stays valid even if the tab's array is refilled.
    const HistoryInfo record = arrShow()[row];
    isPushNext = true;
    auto detail = ui::ViewController::create<QVDetailViewController>();
    detail->setMatchID(record.infoMatchID);
    detail->setNeiyeLabels(record.infoLabels);
    if (!record.infoLuxiang.empty()) detail->setLuxiangNeiyeWithURL(record.infoLuxiang);
    detail->setNeiyeLinkURL(record.infoFilename, 3);
    if (const auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
