/*
 * Lists the parts of one video in a table and plays the one that is tapped. The caller hands over
 * records, the table asks for rows, and each row or tap goes through partAt to find its record.
 * The file path is worked out from the record each time, so the size shown and the file played
 * come from the same rule.
 */
#include "video/DownDetailVController.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "video/DirectionMPMoviePlayerViewController.h"
#include "video/DownItemInfo.h"
#include "video/DownViewRows.h"

void DownDetailVController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("视频片段");
    tableV = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    using namespace ui::Autoresizing;
    tableV->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    tableV->setRowHeight(kRowHeight);
    tableV->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableV->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(tableV);
}

void DownDetailVController::setTableViewShowData(const std::vector<std::shared_ptr<DownItemInfo>>& records) {
    dataArr = records;
    // Records may arrive before viewDidLoad has made the table; they are then only kept, and the
    // table reads them from dataArr once it exists.
    if (tableV) tableV->reloadData();
}

std::string DownDetailVController::partKind(const DownItemInfo& part) {
    return Common::getVideoTypeByDownPath(part.itemDownURL);
}

std::filesystem::path DownDetailVController::partFile(const DownItemInfo& part) {
    // With the stem "20240101120000" and the kind "mp4" this gives
    // Documents/videos/20240101120000.mp4.
    return fnd::AppFolders::documents() / "videos" / (part.itemFilepath + "." + partKind(part));
}

// Gives null for a negative row, a row past the end or an empty entry. The pointer is borrowed
// from dataArr, so it must not be kept across a call of setTableViewShowData.
const DownItemInfo* DownDetailVController::partAt(const ui::IndexPath& indexPath) const {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= dataArr.size() || !dataArr[row]) return nullptr;
    return dataArr[row].get();
}

long DownDetailVController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataArr.size());
}

std::shared_ptr<ui::TableViewCell> DownDetailVController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // Fonts and colours are set only on a new cell; a reused one still has them and just gets new
    // texts.
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, kCellIdentifier);
        cell->setBackgroundColor(gfx::Color::white());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
        const auto title = cell->textLabel();
        title->setFont(AppConfig::sharedManager().fontBigSystem());
        title->setTextColor(gfx::Color::rgb255(50, 50, 50));
        // Zero means no line limit, so a long title wraps.
        title->setNumberOfLines(0);
        cell->detailTextLabel()->setTextColor(gfx::Color::lightGray());
    }
    const auto* part = partAt(indexPath);
    if (!part) return cell;
    cell->textLabel()->setText(fnd::stringWithFormat("%@-%@", part->itemTitle, partKind(*part)));
    cell->detailTextLabel()->setText(fnd::stringWithFormat("视频大小: %.2fM", downFileSize(partFile(*part).string())));
    return cell;
}

void DownDetailVController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto* part = partAt(indexPath);
    if (!part) return;
    DirectionMPMoviePlayerViewController::present(*this, partFile(*part).string());
}
