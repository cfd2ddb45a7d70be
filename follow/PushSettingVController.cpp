/*
 * Shows a two-row table: a switch for push messages and a row that leads to the label view. The
 * rows share pushSysState_, which is read from PushConfig before the base builds the table and is
 * drawn by the cell method. A flip of the switch updates it, saves it, registers or unregisters
 * with the push service, and redraws the second row.
 */
#include "follow/PushSettingVController.h"

#include "core/AppConfig.h"
#include "follow/PushConfig.h"
#include "follow/PushTeamSelectVController.h"
#include "platform/kits/PushService.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Switch.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"

namespace {

// Two identifiers keep the reuse pools apart, so a recycled cell with a switch in it never turns
// up as the disclosure row.
constexpr const char* kSwitchCellIdentifier = "cellIndentifySwitchStr";
constexpr const char* kOtherCellIdentifier = "cellIndentifyOtherStr";
constexpr int kAllPushTypes = kit::PushService::kTypeBadge | kit::PushService::kTypeSound | kit::PushService::kTypeAlert;

}  // namespace

void PushSettingVController::viewDidLoad() {
    // The switch state is read first so that the table the base builds (setupView, setupData)
    // shows it.
    pushSysState_ = PushConfig::pushGetSwitchState();
    SettingBaseViewController::viewDidLoad();
    setStatisName("推送界面设置");
}

void PushSettingVController::setupView() {
    const auto root = view();
    using namespace ui::Autoresizing;
    tableV_ = QVTableView::create(root->bounds());
    tableV_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    tableV_->setDataSource(sharedAs<PushSettingVController>());
    tableV_->setDelegate(sharedAs<PushSettingVController>());
    const double width = root->bounds().size.width;
    const auto footer = ui::Label::create(gfx::Rect{10, 0, width - 20, 30});
    footer->setBackgroundColor(gfx::Color::clear());
    footer->setTextAlignment(gfx::TextAlignment::Left);
    footer->setFont(AppConfig::sharedManager().fontNormalSystem());
    footer->setTextColor(gfx::Color::rgb255(200, 200, 200));
    footer->setNumberOfLines(0);
    footer->setAutoresizingMask(FlexibleWidth);
    footer->setText("确保在“设置-通知-Quorvex”中开启消息推送");
    tableV_->setTableFooterView(footer);
    root->addSubview(tableV_);
    setTitle("推送消息设置");
}

void PushSettingVController::setupData() {
    dataArr_ = {"提醒开关", "查看推送的球队"};
    // The check covers a call made before setupView has created the table.
    if (tableV_) tableV_->reloadData();
}

std::shared_ptr<ui::TableViewCell> PushSettingVController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    const bool switchRow = indexPath.row == 0;
    const char* identifier = switchRow ? kSwitchCellIdentifier : kOtherCellIdentifier;
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->textLabel()->setText(row < dataArr_.size() ? dataArr_[row] : "");
    if (switchRow) {
        // A new switch is made each time the cell is requested, so its position comes from
        // pushSysState_ and not from a recycled cell.
        const auto toggle = ui::Switch::create(gfx::Rect{0, 0, 80, 35});
        toggle->setTag(indexPath.row);
        toggle->setOn(pushSysState_);
        // The controller holds the table, which holds the cell and its switch; a strong pointer in
        // the handler would close that ring and keep them all alive.
        const std::weak_ptr<PushSettingVController> weak = sharedAs<PushSettingVController>();
        toggle->addTarget(
            weak,
            [weak](ui::Control& control) {
                if (const auto self = weak.lock()) self->switchBtnClickEvent(static_cast<ui::Switch&>(control));
            },
            ui::ControlEvent::ValueChanged);
        cell->setAccessoryView(toggle);
        return cell;
    }
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    // This is what stops the row from opening while push is off: the selection method checks only
    // the row, not pushSysState_.
    cell->setUserInteractionEnabled(pushSysState_);
    // The greyed text while push is off; the cell's own colour otherwise.
    cell->textLabel()->setTextColor(pushSysState_ ? gfx::Color::black() : gfx::Color::rgb255(180, 180, 180));
    return cell;
}

void PushSettingVController::switchBtnClickEvent(ui::Switch& sender) {
    if (sender.tag() != 0) return;
    // Must be set before the reload below, because the cell method takes the second row's colour
    // and touch setting from it.
    pushSysState_ = sender.isOn();
    PushConfig::pushSetSwitchState(pushSysState_);
    auto& push = kit::PushService::shared();
    if (pushSysState_) {
        push.registerForRemoteNotificationTypes(kAllPushTypes);
    } else {
        push.unregisterForRemoteNotifications();
    }
    // Only the second row depends on the new state. Reloading the first as well would replace the
    // switch the user has just moved.
    if (tableV_) tableV_->reloadRowsAtIndexPaths({ui::IndexPath{0, 1}}, ui::TableViewRowAnimation::Fade);
}

void PushSettingVController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row != 1) return;
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(ui::ViewController::create<PushTeamSelectVController>(), true);
    }
}
