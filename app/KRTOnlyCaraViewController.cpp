/*
 * Shows the three sport choices and stores the one picked. viewDidLoad takes the stored choice
 * into selectIndex_, or kNoSelection if there is none, and builds the table with the finish button
 * over its lower edge. A tap on a row changes selectIndex_ alone and redraws the marks;
 * btnPresentFinishAction then saves it and leaves the screen in the way fromType asks for. The
 * section index is also the stored value, so the order of the rows must not change on its own.
 */
#include "app/KRTOnlyCaraViewController.h"

#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "core/KRTOnlyCara.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"
#include "ui/ViewControllerAlert.h"

namespace {

constexpr const char* kOnlyCaraCellIdentifier = "identifier";
constexpr double kFinishButtonHeight = 44;
constexpr double kFooterHeight = 60;

}  // namespace

bool KRTOnlyCaraViewController::isHaveOnlyCaraValue() { return KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelectStatus(); }

void KRTOnlyCaraViewController::setScreenParameters(const fnd::Json& parameters) {
    // A missing or false flag leaves fromType alone, so a value set directly by the opener
    // survives.
    if (screenParameterFlag(parameters, "firstRun")) fromType = kFromFirstRun;
}

void KRTOnlyCaraViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const KRTOnlyCara& preference = KRTOnlyCara::sharedInstance();
    selectIndex_ = preference.checkoutOnlyCaraSelectStatus()
                       ? static_cast<std::uint64_t>(preference.checkoutOnlyCaraSelected())
                       : kNoSelection;
    const auto root = view();
    using namespace ui::Autoresizing;
    tableView = QVTableView::create(root->bounds());
    tableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    tableView->setDataSource(sharedAs<KRTOnlyCaraViewController>());
    tableView->setDelegate(sharedAs<KRTOnlyCaraViewController>());
    root->addSubview(tableView);
    tableView->setTableFooterView(tableViewFooter());

    // The three arrays run in parallel by section: 0 basketball, 1 football, 2 both. Reordering
    // them would give choices that are already stored another meaning.
    imageArr_ = {"only_cara_basketball", "only_cara_football", "only_cara_all"};
    nameArr_ = {"只看篮球", "只看足球", "全部都看"};
    subNameArr_ = {"默认为你推荐篮球内容", "默认为你推荐足球内容", "默认为你推荐篮球、足球等体育内容"};

    const gfx::Rect bounds = root->bounds();
    // In a view 667 points high the button starts at 667 - 44 = 623. The flexible top margin keeps
    // it at the lower edge when the height changes, and adding it after the table puts it in
    // front.
    finishButton_ = ui::Button::create(
        gfx::Rect{0, bounds.size.height - kFinishButtonHeight, bounds.size.width, kFinishButtonHeight});
    finishButton_->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
    finishButton_->setTitle("完 成", ui::ControlStates::Normal);
    finishButton_->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    finishButton_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    // The screen owns the button, so a strong reference in the handler would keep the screen alive
    // through its own button.
    const std::weak_ptr<KRTOnlyCaraViewController> weak = sharedAs<KRTOnlyCaraViewController>();
    finishButton_->addTarget(
        weak,
        [weak](ui::Control&) {
            if (const auto self = weak.lock()) self->btnPresentFinishAction();
        },
        ui::ControlEvent::TouchUpInside);
    root->addSubview(finishButton_);
}

std::shared_ptr<ui::View> KRTOnlyCaraViewController::tableViewFooter() {
    const double width = view()->bounds().size.width;
    const auto footer = ui::View::create(gfx::Rect{0, 0, width, kFooterHeight});
    // Ten points are left free on each side, so a width of 375 gives a label of 355. Zero lines
    // means no limit, which lets the hint wrap.
    const auto label = ui::Label::create(gfx::Rect{10, 0, width - 20, kFooterHeight});
    label->setTextColor(gfx::Color::lightGray());
    label->setFont(gfx::Font::systemFont(15));
    label->setNumberOfLines(0);
    label->setText("提示：请选择你观看的内容，我们会为你推荐更好的内容");
    footer->addSubview(label);
    return footer;
}

std::shared_ptr<ui::TableViewCell> KRTOnlyCaraViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kOnlyCaraCellIdentifier);
    if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Subtitle, kOnlyCaraCellIdentifier);
    // A negative section turns into a very large number here, so the one test below covers both
    // ends of the arrays.
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (section >= nameArr_.size()) return cell;
    auto& images = gfx::ImageLibrary::shared();
    cell->imageView()->setImage(images.imageNamed(imageArr_[section]));
    cell->textLabel()->setText(nameArr_[section]);
    cell->textLabel()->setFont(gfx::Font::systemFont(14));
    cell->detailTextLabel()->setText(subNameArr_[section]);
    cell->detailTextLabel()->setTextColor(gfx::Color::lightGray());
    // kNoSelection is far above the last section, so no row is marked before a choice. The mark is
    // set on each pass because a reused cell may still carry that of another row.
    const bool chosen = section == selectIndex_;
    cell->setAccessoryView(ui::ImageView::create(images.imageNamed(chosen ? "only_cara_selected" : "only_cara_select")));
    return cell;
}

void KRTOnlyCaraViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    selectIndex_ = static_cast<std::uint64_t>(indexPath.section);
    // The reload moves the mark, clearing it on the row chosen before. Nothing is stored yet, so
    // leaving without finishing keeps the old preference.
    table.reloadData();
}

void KRTOnlyCaraViewController::btnPresentFinishAction() {
    // Stopping here keeps the placeholder from being saved as if it were a sport; the screen stays
    // open behind the alert.
    if (selectIndex_ == kNoSelection) {
        showAlertWithTitle(sharedAs<KRTOnlyCaraViewController>(), "提示", "为了更好的体验，请选择一项您喜欢的运动",
                           nullptr, "确定", std::nullopt);
        return;
    }
    KRTOnlyCara::sharedInstance().saveOnlySelect(static_cast<long long>(selectIndex_));
    // An unset fromType is handled like the first run. The choice is already saved by now, so it
    // is kept even when there is no window or root stack to switch to and the screen stays.
    if (fromType == kFromFirstRun || fromType == 0) {
        const auto shell = AppDelegate::shareAppDelegate();
        if (shell && shell->window && shell->rootNAVC) shell->window->setRootViewController(shell->rootNAVC);
        return;
    }
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
