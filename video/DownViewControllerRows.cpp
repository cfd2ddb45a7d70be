// The rows of the my-videos page: their cells, playing, pausing and resuming, deleting.
#include "video/DownViewController.h"

#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "video/DirectionMPMoviePlayerViewController.h"
#include "video/DownDetailVController.h"
#include "video/DownItemInfo.h"
#include "video/DownManager.h"
#include "video/SegmentDownloader.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kDownWaitingTitle = "等待";
constexpr const char* kDownDowningTitle = "下载中";
constexpr double kDownSmallestSize = 0.01;

using Records = std::vector<std::shared_ptr<DownItemInfo>>;

// False for an empty list, so callers need no separate check.
bool anyInState(const Records& records, std::int64_t state) {
    return std::any_of(records.begin(), records.end(), [&](const auto& record) { return record->itemState == state; });
}

// One record must be both downloading and HLS: a group with a waiting HLS part and a running
// direct file gives false. Call it before setStates, because once the states are overwritten the
// running part can no longer be found.
bool downloadingHls(const Records& records) {
    return std::any_of(records.begin(), records.end(), [](const auto& record) {
        return record->itemState == DownStateDowning && record->itemM3U8Type;
    });
}

// Changes the records in memory only; downVideoAction follows it with saveAllDownListToLocalPlist
// so that the new states are written out.
void setStates(const Records& records, std::int64_t state) {
    for (const auto& record : records) record->itemState = state;
}

// Stops the running download: the direct-file transfer, and an HLS video's segment stage,
// which would otherwise go on while the queue believes nothing runs.
void stopDownloading(DownManager& queue, bool hls) {
    // The direct transfer is cancelled whatever the kind of video; the flag only adds the segment
    // stage. Callers must work it out while the record still carries its downloading state.
    queue.mp4CancelDownload();
    if (hls) queue.m3u8CancelDownload();
}

// The tag carries the row number, which is how downVideoAction finds the row in arrTemp. Selected
// stands for paused and has its own title and colour; the Normal title is left to unfinishedCell,
// which knows whether the row is downloading.
std::shared_ptr<ui::Button> pauseButton(long index) {
    auto button = ui::Button::create(gfx::Rect{0, 20, 40, 40});
    button->layer()->setCornerRadius(5);
    button->setBackgroundColor(gfx::Color::rgb255(116, 181, 247));
    button->titleLabel()->setFont(gfx::Font::boldSystemFont(12));
    button->setTitleColor(gfx::Color::darkText(), ui::ControlStates::Normal);
    button->setTitle("暂停", ui::ControlStates::Selected);
    button->setTitleColor(gfx::Color::rgb255(200, 51, 51), ui::ControlStates::Selected);
    button->setTag(index);
    return button;
}

void styleTitle(ui::TableViewCell& cell, const std::string& title) {
    const auto label = cell.textLabel();
    label->setText(title);
    label->setFont(AppConfig::sharedManager().fontBigSystem());
    // Zero means no line limit, so a long title wraps instead of being cut.
    label->setNumberOfLines(0);
}

}  // namespace

std::string DownViewController::titleOfGroup(const DownRow& row) const {
    const auto base = downGroupTitle(row.records);
    if (selectedTab == kFinishedTab) return base;
    // Unfinished rows hold only records that are not finished, so the record count is the number
    // of parts still to come: three records left of "A" give "A 进度:还剩3片段".
    return fnd::stringWithFormat("%@ 进度:还剩%d片段", base, static_cast<int>(row.records.size()));
}

long DownViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(arrShow().size());
}

std::shared_ptr<ui::TableViewCell> DownViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                      const ui::IndexPath& indexPath) {
    const auto& rows = arrShow();
    // A negative row becomes a huge unsigned number, so the single comparison below catches both
    // ends of the range. A row that is out of range gets a blank cell rather than a read past the
    // list.
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index >= rows.size()) return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "empty");
    return selectedTab == kFinishedTab ? finishedCell(rows[index]) : unfinishedCell(rows[index], indexPath.row);
}

std::shared_ptr<ui::TableViewCell> DownViewController::finishedCell(const DownRow& row) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, "finished");
    const auto detail = cell->detailTextLabel();
    detail->setTextColor(gfx::Color::lightGray());
    // A group has no size to show, since only rows of their own are measured. It gets a disclosure
    // arrow instead, matching playRow, which opens a further page for it.
    if (row.group) {
        styleTitle(*cell, titleOfGroup(row));
        detail->setText("");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
    const auto& record = *row.records.front();
    styleTitle(*cell, record.itemTitle);
    const double size = record.itemVideoSize;
    // Below 0.01 the text also suggests deleting the video and downloading it again: 0.004 reads
    // "0.00M" with the hint, 12.5 reads "12.50M" without it. Both formats take the same single
    // number.
    detail->setText(fnd::stringWithFormat(
        size < kDownSmallestSize ? "视频大小: %.2fM(建议删除之后重新下载试试)" : "视频大小: %.2fM", size));
    return cell;
}

std::shared_ptr<ui::TableViewCell> DownViewController::unfinishedCell(const DownRow& row, long index) {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "unfinished");
    styleTitle(*cell, row.group ? titleOfGroup(row) : row.records.front()->itemTitle);
    auto button = pauseButton(index);
    // The controller holds the table, which holds the cell and its button. A strong pointer in the
    // handler would close that circle and keep the page alive, so the handler locks a weak one on
    // each tap.
    const std::weak_ptr<DownViewController> weak = sharedAs<DownViewController>();
    button->addTarget(
        weak,
        [weak](ui::Control& control) {
            const auto self = weak.lock();
            if (auto* tapped = dynamic_cast<ui::Button*>(&control); self && tapped) self->downVideoAction(*tapped);
        },
        ui::ControlEvent::TouchUpInside);
    // The bar lies along the bottom of the 80-point row, from 76 to 78, with 5 points free on
    // either side: a 320-point table gives a 310-point bar. Change it together with kRowHeight.
    auto bar = ui::ProgressView::create(gfx::Rect{5, 76, currentTableV->bounds().size.width - 10, 2});
    bar->setTrackTintColor(gfx::Color::lightGray());
    bar->setProgress(0);
    cell->addSubview(bar);
    const bool downloading = anyInState(row.records, DownStateDowning);
    button->setTitle(downloading ? kDownDowningTitle : kDownWaitingTitle, ui::ControlStates::Normal);
    if (downloading) {
        // progressV points at the bar of the downloading row built last. Cells are created anew
        // here, so it has to be set again each time, or progress would go to a bar that has left
        // the table.
        progressV = bar;
        cell->bringSubviewToFront(bar);
    }
    // One paused part is enough to show a whole group as paused, and the next tap then takes the
    // resume branch for all its records.
    button->setSelected(anyInState(row.records, DownStatePaused));
    cell->setAccessoryView(button);
    return cell;
}

void DownViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index >= arrShow().size()) return;
    // The two tabs part here: a finished row plays or opens, while an unfinished row acts as if
    // its pause button had been tapped.
    if (selectedTab == kFinishedTab) return playRow(arrShow()[index]);
    const auto cell = table.cellForRowAtIndexPath(indexPath);
    // The table may have no cell for the path, and the accessory view may be something other than
    // a button; in both cases the tap does nothing.
    if (const auto button = cell ? std::dynamic_pointer_cast<ui::Button>(cell->accessoryView()) : nullptr) {
        downVideoAction(*button);
    }
}

void DownViewController::playRow(const DownRow& row) {
    // A group is not played directly: its records go to a detail page, which is pushed only if the
    // page sits in a navigation controller.
    if (row.group) {
        auto detail = ui::ViewController::create<DownDetailVController>();
        detail->setTableViewShowData(row.records);
        if (const auto navigation = navigationController()) navigation->pushViewController(detail, true);
        return;
    }
    DirectionMPMoviePlayerViewController::present(*this, downRecordPlayContent(*row.records.front()));
}

// Toggles one row between paused and waiting, then lets the queue move on. The row comes from
// arrTemp and not from the visible list, because only unfinished rows have this button; a tag
// outside that list is ignored.
void DownViewController::downVideoAction(ui::Button& button) {
    const auto index = static_cast<std::size_t>(button.tag());
    if (button.tag() < 0 || index >= arrTemp.size()) return;
    const auto& row = arrTemp[index];
    auto& queue = DownManager::sharedDownloadManager();
    const auto normalTitle = button.titleForState(ui::ControlStates::Normal).value_or("");
    if (button.isSelected()) {
        // Resuming only puts the records back in line as waiting. The download itself starts at
        // the end of this method, or later when the queue reaches them.
        setStates(row.records, DownStateWaiting);
        queue.saveAllDownListToLocalPlist();
        button.setTitle(kDownWaitingTitle, ui::ControlStates::Normal);
    } else if (!row.group || normalTitle == kDownWaitingTitle || normalTitle == kDownDowningTitle) {
        // A group is judged by the button's Normal title, a single record by its own state. So a
        // group whose button reads "等待" is paused without stopping anything.
        const bool downloading =
            row.group ? normalTitle == kDownDowningTitle : anyInState(row.records, DownStateDowning);
        // The order matters: downloadingHls looks for the downloading state, which the next line
        // replaces with paused.
        if (downloading) stopDownloading(queue, downloadingHls(row.records));
        setStates(row.records, DownStatePaused);
        queue.saveAllDownListToLocalPlist();
    }
    button.setSelected(!button.isSelected());
    // On Wi-Fi the queue may always go on; elsewhere the downVideo setting must be nonzero.
    // Pausing the running row also gets here, so another waiting video can take its place.
    const bool allowedNow = onWiFi() || SettingValues::shared().downVideo != 0;
    if (allowedNow && !queue.currentStateDowning()) queue.beginNextVideoDownload();
}

// ---- Deleting ----

bool DownViewController::responds(ui::TableViewDataSource::Op op) const {
    // Adds the delete commit to what the base class reports, so that a table asking first learns
    // that this page handles it.
    return op == ui::TableViewDataSource::Op::TableViewCommitEditingStyleForRowAtIndexPath ||
           ui::TableViewDataSource::responds(op);
}

std::string DownViewController::tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                                           const ui::IndexPath&) {
    return "删除";
}

void DownViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                                      ui::TableViewCellEditingStyle style,
                                                                      const ui::IndexPath& indexPath) {
    auto& rows = arrShow();
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (style != ui::TableViewCellEditingStyle::Delete || index >= rows.size()) return;
    // A copy, not a reference: it keeps the records alive and the row unchanged while deleteRow
    // calls into the queue and after the list entry is erased.
    const DownRow row = rows[index];
    deleteRow(row);
    // The list shrinks before the table is told. The table takes its row count from arrShow, so 5
    // rows must already be 4 when it removes one.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
    table.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
    renumberPauseButtons(table);
}

void DownViewController::renumberPauseButtons(ui::TableView& table) {
    // The rows below a deleted one keep their cells: their buttons take their new row numbers.
    for (const auto& cell : table.visibleCells()) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(cell->accessoryView());
        // With row 2 deleted, the button tagged 3 must become 2, or its tap would act on the
        // following video. Rows out of view get the right number when unfinishedCell builds them;
        // finished cells have no button and are passed over.
        if (const auto indexPath = table.indexPathForCell(*cell); button && indexPath) button->setTag(indexPath->row);
    }
}

void DownViewController::deleteRow(const DownRow& row) {
    auto& queue = DownManager::sharedDownloadManager();
    // Errors from the disk are dropped on purpose of this variable: a file that is already gone
    // must not keep the record in the queue.
    std::error_code ignored;
    if (!row.group) {
        const auto& record = *row.records.front();
        // The transfer stops before its file or folder is removed, so that it does not go on
        // writing to what is being deleted.
        if (record.itemState == DownStateDowning) stopDownloading(queue, record.itemM3U8Type);
        // Only the record's own file or folder goes; a name that is no plain name removes the record alone.
        if (record.itemM3U8Type) {
            if (const auto folder = pathInVideosFolder(record.itemFilepath)) std::filesystem::remove_all(*folder, ignored);
        } else if (const auto file = pathInVideosFolder(record.itemFilepath + "." + record.itemVideoType)) {
            std::filesystem::remove(*file, ignored);
        }
        queue.deleteVideoByIdentify(record.itemVideoID);
        return;
    }
    // Only a download of this video stops: another video's download goes on.
    if (anyInState(row.records, DownStateDowning)) stopDownloading(queue, downloadingHls(row.records));
    // The whole group is named to the queue by the key of its first record. Group rows are created
    // with one record and only grow, so front() exists.
    queue.deleteVideoDivisionByFileName(downGroupKey(row.records.front()->itemFilepath));
}
