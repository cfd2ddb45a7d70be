/*
 * Shows a menu whose rows are JSON dictionaries holding a title, a picture name and a page class
 * name. setupView makes the table with this page as its data source and delegate, and must run
 * before setupData, which fills dataArr and reloads that table. The row count, the cells and the
 * taps all read dataArr, so a new row needs only a new entry there, with a class name that
 * ControllerRegistry can create.
 */
#include "video/MyDownViewController.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVTableViewCell.h"

namespace {

constexpr const char* kMenuTitle = "我的下载";

fnd::Json menuRow(const char* title, const char* image, const char* vc) {
    return fnd::Json{{"title", title}, {"image", image}, {"vc", vc}};
}

}  // namespace

void MyDownViewController::setupView() {
    setTitle(kMenuTitle);
    setStatisName(std::string(kMenuTitle));
    tableV = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    using namespace ui::Autoresizing;
    tableV->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    ui::bindBackgroundColor(tableV, "REPORT_TABLEBG");
    tableV->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableV->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(tableV);
    // The bar's left button runs this page's own leaving step.
    cancelLeftItemBtn();
    // Holds while this page is in use; cancelDidPress lowers it again.
    barToHiddenCustom = true;
}

void MyDownViewController::setupData() {
    dataArr = {menuRow("我的图片", "setLeft_pic", "PhotoAblumVCtrl"),
               menuRow("我的视频", "setLeft_video", "DownViewController")};
    tableV->reloadData();
}

void MyDownViewController::viewWillAppear(bool animated) {
    SettingBaseViewController::viewWillAppear(animated);
    // The bar took this page's items when it was pushed, before its view loaded and set them.
    if (const auto navigation = navigationController()) navigation->navigationBar()->reloadItems();
}

void MyDownViewController::cancelDidPress() {
    // Lowered first, because the base step pops the page and the root bar may be hidden again only
    // once the flag is down.
    barToHiddenCustom = false;
    SettingBaseViewController::cancelDidPress();
}

long MyDownViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataArr.size());
}

std::shared_ptr<ui::TableViewCell> MyDownViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // What is the same for each row is set once, when a cell is made; a reused cell keeps it and
    // gets only a new title and picture below.
    if (!cell) {
        cell = QVTableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // An index outside dataArr still gets a cell, only without a title or picture being set.
    if (indexPath.row < 0 || row >= dataArr.size()) return cell;
    const auto& entry = dataArr[row];
    // An entry that lacks the key gives a null Json, which takes the same way through
    // stripNullWithString as a present value.
    cell->textLabel()->setText(stripNullWithString(entry.value("title", fnd::Json())));
    cell->imageView()->setImage(gfx::ImageLibrary::shared().imageNamed(stripNullWithString(entry.value("image", fnd::Json()))));
    return cell;
}

void MyDownViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Comes before the checks, so the row does not stay selected when no page opens.
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= dataArr.size()) return;
    const auto page = ui::ControllerRegistry::shared().create(stripNullWithString(dataArr[row].value("vc", fnd::Json())));
    const auto navigation = navigationController();
    // Without a page for the class name, or without a navigation controller, the tap opens
    // nothing.
    if (page && navigation) navigation->pushViewController(page, true);
}
