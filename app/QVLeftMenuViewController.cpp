/*
 * Builds the drawer's menu and opens the screen behind a tapped row. Rows are not stored:
 * menusArray derives them from the sign-in state and the configuration whenever the table asks for
 * a count, fills a cell or reports a tap, and the sign-in and message notifications reload the
 * table so that it follows. The views are made lazily, and a getter whose frame depends on another
 * view calls that view's getter first. Taps go by the row's "vc" text, which is a screen name
 * except for the mall row, and both that row and the feedback row are handed to PageServices.
 */
#include "app/QVLeftMenuViewController.h"

#include "app/AppDelegate.h"
#include "app/DayNightSwitch.h"
#include "app/PageServices.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/ScreensByName.h"
#include "ui/BaseScreenLinks.h"
#include "ui/QVSwitch.h"
#include "ui/SettingBaseViewController.h"

namespace {

const gfx::Color& drawerTextColor() {
    static const gfx::Color color = gfx::Color::rgb255(216, 216, 216);
    return color;
}

// Demands the text "enable" under the key "enable"; a boolean true, a missing key or a
// configuration that is not an object all count as off.
bool configEnabled(const fnd::Json& config) {
    if (!config.is_object()) return false;
    const auto found = config.find("enable");
    return found != config.end() && found->is_string() && found->get<std::string>() == "enable";
}

fnd::Json drawerRow(const char* title, const char* pic, const std::string& vc) {
    return fnd::Json{{"title", title}, {"pic", pic}, {"vc", vc}};
}

// Gives an empty text for a row that is not an object, such as the null row a cell gets for an
// index out of range.
std::string drawerRowText(const fnd::Json& row, const char* key) {
    if (!row.is_object() || !row.contains(key) || !row[key].is_string()) return "";
    return row[key].get<std::string>();
}

}  // namespace

// The order matters beyond looks: the cell code puts the unread dot on row 0 and the separator
// line on rows 0 and 4 by position. Signed out with every option off, three rows remain: the
// personal page, the followed items and feedback.
fnd::Json QVLeftMenuViewController::menusArray() const {
    const auto& config = AppConfig::sharedManager();
    const bool signedIn = QVAccount::isLogined();
    auto rows = fnd::Json::array();
    // The same row leads to the sign-in screen unless the user is signed in and urlIsM245 is off.
    rows.push_back(drawerRow("个人中心", "setLeft_user.png",
                             signedIn && !config.urlIsM245 ? "QVUserViewController" : "UserLoginViewController"));
    rows.push_back(drawerRow("我的关注", "setLeft_focus.png", "FocusViewController"));
    // These two rows need both a signed-in user and haveBarVideo, while the three below need
    // haveBarVideo alone. With both, the downloads row lands at index 4; signed out, it moves up
    // to index 2.
    if (signedIn && config.haveBarVideo) {
        rows.push_back(drawerRow("我的竞猜", "setLeft_guess.png", "UserGuessViewController"));
        rows.push_back(drawerRow("我的金币", "setLeft_coin.png", "UserCoinViewController"));
    }
    if (config.haveBarVideo) {
        rows.push_back(drawerRow("我的下载", "setLeft_down.png", "MyDownViewController"));
        rows.push_back(drawerRow("我的收藏", "setLeft_collect.png", "CollectViewController"));
        rows.push_back(drawerRow("观看历史", "setLeft_his", "HistoryVideoNewsVC"));
    }
    if (config.havePicture) rows.push_back(drawerRow("图片频道", "setLeft_pic.png", "PictureChannelViewController"));
    if (config.live_tv && !config.urlIsM245) rows.push_back(drawerRow("电视直播", "icon_tv.png", "KRTTvListViewController"));
    // kMallClass is a marker and not a screen name; the tap handler catches it before it looks up
    // any screen.
    if (configEnabled(config.mall)) rows.push_back(drawerRow("购物订单", "icon_mall_order", kMallClass));
    if (configEnabled(config.encourage) && signedIn && !config.urlIsM245) {
        rows.push_back(drawerRow("打赏列表", "left_menu_reward", "QVRewardListViewController"));
        rows.push_back(drawerRow("充值列表", "left_menu_order", "QVTopUpListViewController"));
    }
    rows.push_back(drawerRow("意见反馈", "setLeft_option.png", "QVFeedbackChatViewController"));
    return rows;
}

// Makes the label and the switch first and the table last, since the table fills the space between
// them.
void QVLeftMenuViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    navigationItem().setTitle("菜单");
    view()->layer()->setContents(gfx::ImageLibrary::shared().imageNamed("menuLeftBG.png"));
    view()->layer()->setContentsGravity("resize");
    menuLabel();
    displaySwitch();
    addNotifications();
    // The option is read here once, so a later configuration change does not add or remove the
    // button. The getter itself does not check the option: calling it elsewhere would create the
    // button regardless.
    if (AppConfig::sharedManager().haveBarVideo) settingBtn();
    tableView()->reloadData();
}

const std::shared_ptr<ui::Label>& QVLeftMenuViewController::menuLabel() {
    if (menuLabel_) return menuLabel_;
    const double width = view()->bounds().size.width;
    menuLabel_ = ui::Label::create(gfx::Rect{0, 22, width, 44});
    menuLabel_->setText("菜单");
    menuLabel_->setFont(gfx::Font::boldSystemFont(20));
    menuLabel_->setTextColor(drawerTextColor());
    menuLabel_->setTextAlignment(gfx::TextAlignment::Center);
    menuLabel_->setBackgroundColor(gfx::Color::clear());
    menuLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    view()->addSubview(menuLabel_);
    return menuLabel_;
}

// On means day, so the initial state is the opposite of isNight(). In a view of 320 by 568 the
// switch sits at x 240, y 533, and its flexible left and top margins keep it in the bottom right
// corner when the view is resized.
const std::shared_ptr<QVSwitch>& QVLeftMenuViewController::displaySwitch() {
    if (displaySwitch_) return displaySwitch_;
    const auto bounds = view()->bounds();
    displaySwitch_ = QVSwitch::create(gfx::Rect{bounds.size.width - 10 - 70, bounds.size.height - 5 - 30, 70, 30});
    displaySwitch_->setOnText("白天");
    displaySwitch_->setOffText("夜间");
    displaySwitch_->setTextFont(gfx::Font::systemFont(14));
    displaySwitch_->setTextColor(drawerTextColor());
    displaySwitch_->setOnTintColor(gfx::Color::clear());
    displaySwitch_->setTintColor(gfx::Color::clear());
    displaySwitch_->layer()->setCornerRadius(15);
    displaySwitch_->layer()->setBorderWidth(0.5);
    displaySwitch_->layer()->setBorderColor(drawerTextColor());
    // Set before the target is added, so setting the initial state cannot run displayModeChange.
    displaySwitch_->setOn(!ui::ThemeManager::sharedManager().isNight());
    using namespace ui::Autoresizing;
    displaySwitch_->setAutoresizingMask(FlexibleLeftMargin | FlexibleTopMargin);
    // The controller owns the switch, so the block holds the controller weakly to avoid a cycle.
    const std::weak_ptr<QVLeftMenuViewController> weak = sharedAs<QVLeftMenuViewController>();
    displaySwitch_->addTarget(
        weak,
        [weak](ui::Control& control) {
            if (const auto self = weak.lock()) self->displayModeChange(static_cast<QVSwitch&>(control));
        },
        ui::ControlEvent::ValueChanged);
    view()->addSubview(displaySwitch_);
    return displaySwitch_;
}

const std::shared_ptr<ui::Button>& QVLeftMenuViewController::settingBtn() {
    if (settingBtn_) return settingBtn_;
    // Asking through the getter creates the switch if needed. The button shares its centre line: a
    // switch at y 533 and 30 high has its centre at 548, which puts the 35-point button at 530.5.
    const auto switchFrame = displaySwitch()->frame();
    const double centreY = switchFrame.origin.y + switchFrame.size.height / 2;
    settingBtn_ = ui::Button::create(ui::ButtonType::Custom);
    settingBtn_->setFrame({15, centreY - 35.0 / 2, 80, 35});
    settingBtn_->setImage(gfx::ImageLibrary::shared().imageNamed("setLeft_setting"), ui::ControlStates::Normal);
    settingBtn_->setTitle("设置", ui::ControlStates::Normal);
    settingBtn_->setTitleColor(drawerTextColor(), ui::ControlStates::Normal);
    settingBtn_->titleLabel()->setFont(gfx::Font::systemFont(13));
    settingBtn_->setImageEdgeInsets({2, 0, 2, 25});
    settingBtn_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    const std::weak_ptr<QVLeftMenuViewController> weak = sharedAs<QVLeftMenuViewController>();
    settingBtn_->addTarget(
        weak,
        [weak] {
            if (const auto self = weak.lock()) self->settingBtnAction();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(settingBtn_);
    return settingBtn_;
}

const std::shared_ptr<ui::TableView>& QVLeftMenuViewController::tableView() {
    if (tableView_) return tableView_;
    // The table runs from under the label to 5 points above the switch. In a view 568 high that is
    // from 66 to 528, a height of 462.
    const double top = menuLabel()->frame().origin.y + menuLabel()->frame().size.height;
    const double bottom = displaySwitch()->frame().origin.y - 5;
    tableView_ = ui::TableView::create(gfx::Rect{0, top, view()->bounds().size.width, bottom - top});
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    tableView_->setBackgroundColor(gfx::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Must come before the first reload, as the cells are dequeued by this identifier.
    tableView_->registerCellClass<ui::TableViewCell>(kCellIdentifier);
    using namespace ui::Autoresizing;
    tableView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view()->addSubview(tableView_);
    return tableView_;
}

void QVLeftMenuViewController::addNotifications() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    const std::weak_ptr<QVLeftMenuViewController> weak = sharedAs<QVLeftMenuViewController>();
    const auto reload = [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->reloadData();
    };
    center.addObserver(this, QVAccount::kQVUserDidLoginNotification, reload);
    center.addObserver(this, QVAccount::kQVUserDidLogoutNotification, reload);
    // The name is read at this moment, so PageServices must be filled before the view loads; a
    // name set later would not be observed.
    center.addObserver(this, PageServices::shared().messagesChangedNotification, reload);
}

void QVLeftMenuViewController::reloadData() {
    // Uses the field and not the getter, so a notification that comes before the table exists does
    // not build it.
    if (tableView_) tableView_->reloadData();
}

long QVLeftMenuViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(menusArray().size());
}

// Subviews are created once per cell and found again by tag when the cell is reused. Text,
// picture, positions and visibility are set on every call, since a reused cell still carries those
// of its previous row.
std::shared_ptr<ui::TableViewCell> QVLeftMenuViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    const auto rows = menusArray();
    // The rows are rebuilt here, so they can be fewer than at the last count if the state changed
    // in between. An index out of range gets a null row, which shows empty texts and does not read
    // past the array.
    const auto row = indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < rows.size()
                         ? rows[static_cast<std::size_t>(indexPath.row)]
                         : fnd::Json();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(gfx::Color::clear());
    const auto content = cell->contentView();
    content->setBackgroundColor(gfx::Color::clear());

    const bool pad = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    const double height = content->bounds().size.height;
    const double width = content->bounds().size.width;
    auto icon = std::dynamic_pointer_cast<ui::ImageView>(content->viewWithTag(kIconTag));
    auto title = std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(kTitleTag));
    auto line = content->viewWithTag(kLineTag);
    auto dot = content->viewWithTag(kDotTag);
    // The four subviews are always added together, so a missing icon means that none of them
    // exists yet.
    if (!icon) {
        icon = ui::ImageView::create(gfx::Rect{pad ? 50.0 : 30.0, (height - 20) / 2, 20, 20});
        icon->setTag(kIconTag);
        icon->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
        content->addSubview(icon);
        title = ui::Label::create();
        title->setTag(kTitleTag);
        title->setTextColor(drawerTextColor());
        title->setFont(gfx::Font::systemFont(15));
        title->setBackgroundColor(gfx::Color::clear());
        content->addSubview(title);
        const double iconLeft = icon->frame().origin.x;
        line = ui::View::create(gfx::Rect{iconLeft, 0, width - iconLeft, 0.5});
        line->setTag(kLineTag);
        line->setBackgroundColor(gfx::Color::rgb255(76, 92, 105));
        line->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        content->addSubview(line);
        // The position is a placeholder, as it depends on the title's width and is set further
        // down.
        dot = ui::View::create(gfx::Rect{0, 0, 7, 7});
        dot->setTag(kDotTag);
        dot->setBackgroundColor(gfx::Color::red());
        dot->layer()->setCornerRadius(3.5);
        dot->setHidden(true);
        content->addSubview(dot);
    }
    icon->setImage(gfx::ImageLibrary::shared().imageNamed(drawerRowText(row, "pic")));
    title->setText(drawerRowText(row, "title"));
    // The title sits 20 points right of the icon, centred; the dot at its top right corner.
    const auto titleSize = title->sizeThatFits({width, height});
    // An icon at 30 and 20 wide puts the title at 70. A title 60 wide then ends at 130, and the
    // 7-point dot starts at 126.5, so its centre lies on that edge.
    const double titleLeft = icon->frame().origin.x + icon->frame().size.width + 20;
    title->setFrame({titleLeft, (height - titleSize.height) / 2, titleSize.width, titleSize.height});
    dot->setFrame({titleLeft + titleSize.width - 3.5, title->frame().origin.y - 1, 7, 7});
    // The entry may be unset, and calling an empty std::function throws. The tests run left to
    // right, so the service is asked for row 0 only.
    const auto& unread = PageServices::shared().hasUnreadMessages;
    dot->setHidden(!(indexPath.row == 0 && unread && unread()));
    line->setHidden(!(indexPath.row == 0 || indexPath.row == 4));
    return cell;
}

void QVLeftMenuViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // Rebuilt from the current state, so the index refers to the menu as it is now and needs its
    // own range check.
    const auto rows = menusArray();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return;
    const std::string vc = drawerRowText(rows[static_cast<std::size_t>(indexPath.row)], "vc");
    const auto shell = AppDelegate::shareAppDelegate();
    const std::shared_ptr<ui::ViewController> drawer = shell ? shell->menuController : nullptr;
    // Handled before screenNamed, because the marker names no screen. The drawer passed on is null
    // when there is no application delegate.
    if (vc == kMallClass) {
        if (const auto& openMyOrders = PageServices::shared().openMyOrders) openMyOrders(drawer);
        return;
    }
    const auto screen = screenNamed(vc);
    // Set before the push, so the page already has the flag when it is shown. A null screen or one
    // of another kind is left alone by the cast.
    if (const auto setting = std::dynamic_pointer_cast<SettingBaseViewController>(screen)) setting->barExit = true;
    if (vc == "QVFeedbackChatViewController") {
        // One feedback request at a time: the list takes no taps for a second.
        table.setUserInteractionEnabled(false);
        if (const auto& openFeedback = PageServices::shared().openFeedback) openFeedback(drawer);
        // Held weakly so that the delayed block does not keep the table alive. Taps return after
        // one second whether or not the feedback request has answered.
        const std::weak_ptr<ui::View> weakTable = std::static_pointer_cast<ui::View>(table.sharedAs<ui::TableView>());
        fnd::RunLoop::main().postAfter(1.0, [weakTable] {
            if (const auto list = weakTable.lock()) list->setUserInteractionEnabled(true);
        });
        return;
    }
    // A name that yields no screen makes the tap do nothing.
    if (!screen) return;
    if (const auto root = BaseScreenLinks::rootNAVC()) root->pushViewController(screen, true);
}

// An on switch stands for day, matching how displaySwitch sets its initial state.
void QVLeftMenuViewController::displayModeChange(QVSwitch& sender) { applyDayNightSwitch(sender.isOn()); }

// Pushes on the navigation controller that holds the drawer, whereas the rows go through
// BaseScreenLinks::rootNAVC(). Without a shell, a drawer, a page or a navigation controller the
// tap has no effect.
void QVLeftMenuViewController::settingBtnAction() {
    const auto shell = AppDelegate::shareAppDelegate();
    if (!shell || !shell->menuController) return;
    const auto page = screenNamed("SettingViewController");
    if (const auto setting = std::dynamic_pointer_cast<SettingBaseViewController>(page)) setting->barExit = true;
    const auto navigation = shell->menuController->navigationController();
    if (page && navigation) navigation->pushViewController(page, true);
}
