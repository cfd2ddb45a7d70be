/*
 * Builds and runs the common frame of a record list page: a tab bar, a table and a bar button that
 * switches editing on and off. buildRecordTabs creates the views and must run before the methods
 * that touch the table. While editing, a clear button lies at the bottom edge; it leads through
 * cleanAllEvent to an alert, whose confirmation calls the subclass's clearAllRecords and reloads
 * the table. The tab bar's delegate is attached when the page appears and detached when it
 * disappears.
 */
#include "news/RecordTabsViewController.h"

#include "core/Common.h"
#include "platform/graphics/Color.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVTableView.h"

namespace {

// Both titles also carry the editing state: editDidPress compares the bar button's title with
// kEditTitle to choose the direction of the switch.
constexpr const char* kEditTitle = "编辑";
constexpr const char* kDoneTitle = "完成";

}  // namespace

double RecordTabsViewController::barHeight() const {
    return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad ? 50 : 36;
}

void RecordTabsViewController::buildRecordTabs() {
    const auto root = view();
    const double width = root->bounds().size.width;
    const double height = barHeight();
    using namespace ui::Autoresizing;
    switchBtn = DWBtnSelectView::create({0, 0, width, height}, sharedAs<DWBtnTitleDelete>());
    switchBtn->setAutoresizingMask(FlexibleWidth);
    switchBtn->btnNameDataWithArr({"直播", "视频", "新闻"});
    switchBtn->setBackgroundColor(gfx::Color::white());
    // A one-point separator on the bar's bottom edge: y is 35 for a bar 36 high and 49 on a pad.
    // Index 0 puts it beneath the bar's other subviews.
    auto line = ui::View::create({0, height - 1, width, 1});
    line->setBackgroundColor(gfx::Color::rgb255(220, 220, 220));
    line->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    switchBtn->insertSubview(line, 0);
    root->addSubview(switchBtn);

    tableV = QVTableView::create({0, height, width, root->bounds().size.height - height});
    tableV->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    tableV->setRowHeight(kRowHeight);
    ui::bindBackgroundColor(tableV, "REPORT_TABLEBG");
    tableV->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableV->setDelegate(sharedAs<ui::TableViewDelegate>());
    root->addSubview(tableV);

    // The button belongs to this controller's own navigation item, so a strong capture would form
    // a cycle and keep the page alive.
    const std::weak_ptr<RecordTabsViewController> weak = sharedAs<RecordTabsViewController>();
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withTitle(kEditTitle, ui::BarButtonItemStyle::Done, weak, [weak](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) self->editDidPress();
        }));
}

void RecordTabsViewController::viewWillAppear(bool animated) {
    SettingBaseViewController::viewWillAppear(animated);
    // The bar may have been built from this page's items before it loaded its view.
    if (const auto navigation = navigationController()) navigation->navigationBar()->reloadItems();
    // The page can appear without buildRecordTabs having run. Otherwise the delegate dropped on
    // disappearing is set again and the bar takes the view's current width.
    if (!switchBtn) return;
    switchBtn->btnSetDelegate(sharedAs<DWBtnTitleDelete>());
    auto frame = switchBtn->frame();
    frame.size.width = view()->bounds().size.width;
    switchBtn->setFrame(frame);
}

void RecordTabsViewController::viewWillDisappear(bool animated) {
    SettingBaseViewController::viewWillDisappear(animated);
    if (switchBtn) switchBtn->btnSetDelegate({});
}

void RecordTabsViewController::cancelDidPress() {
    barToHiddenCustom = false;
    SettingBaseViewController::cancelDidPress();
}

void RecordTabsViewController::showEmptyState(bool isEmpty, const std::string& emptyText) {
    tableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    // Both the separators and the overlay are reset first, so repeated calls never stack overlays
    // and a filled list loses its old empty text.
    Common::hideAlertTextOnView(tableV);
    if (!isEmpty) return;
    tableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    Common::showAlertTextOnViewFrame(tableV, 0, emptyText, std::nullopt, nullptr, {});
}

// Creates the button without showing it; editDidPress adds it to the view and removes it. In a
// view 600 high it starts at 560.
void RecordTabsViewController::makeCleanButton() {
    const auto bounds = view()->bounds();
    cleanBtn = ui::Button::create(
        gfx::Rect{0, bounds.size.height - kCleanButtonHeight, bounds.size.width, kCleanButtonHeight});
    cleanBtn->setTitle("清 除", ui::ControlStates::Normal);
    cleanBtn->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
    using namespace ui::Autoresizing;
    cleanBtn->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    const std::weak_ptr<RecordTabsViewController> weak = sharedAs<RecordTabsViewController>();
    cleanBtn->addTarget(
        [weak] {
            if (const auto self = weak.lock()) self->cleanAllEvent();
        },
        ui::ControlEvent::TouchUpInside);
}

void RecordTabsViewController::editDidPress() {
    if (!cleanBtn) makeCleanButton();
    const auto item = navigationItem().rightBarButtonItem();
    if (!item) return;
    // A missing title counts as not being kEditTitle and so takes the branch that leaves editing.
    if (item->title().value_or("") == kEditTitle) {
        item->setTitle(kDoneTitle);
        setEditing(true, true);
        view()->addSubview(cleanBtn);
    } else {
        item->setTitle(kEditTitle);
        setEditing(false, true);
        cleanBtn->removeFromSuperview();
    }
}

void RecordTabsViewController::setEditing(bool editing, bool animated) {
    isEditing = editing;
    tableV->setEditing(editing, animated);
}

void RecordTabsViewController::cleanAllEvent() {
    ui::AlertView::create("确定要全部清空吗", "", sharedAs<ui::AlertViewDelegate>(), std::string("取消"), {"确定"})
        ->show();
}

void RecordTabsViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long buttonIndex) {
    // Index 1 is "确定", the one button after "取消"; other indexes leave the records alone.
    if (buttonIndex != 1) return;
    // The store must be emptied before the reload, which asks the data source for its rows again.
    clearAllRecords();
    tableV->reloadData();
    ui::Toast::show(view(), "全部清除成功", 3);
}

bool RecordTabsViewController::responds(ui::TableViewDataSource::Op op) const {
    // Adds the commit-editing operation to those the base class already reports; the subclass
    // supplies the deletion itself.
    return op == ui::TableViewDataSource::Op::TableViewCommitEditingStyleForRowAtIndexPath ||
           ui::TableViewDataSource::responds(op);
}
