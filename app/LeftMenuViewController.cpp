/*
 * Drives a side menu built as a table whose section headers are the tappable entries and whose
 * rows serve just the first section. setupData fills dataSectionArr from the AppConfig flags. An
 * entry's position there is its section number, which travels in the header button's tag to
 * btnTypeSelect; that method hands the entry's screen name to openEntryScreen, which pushes on the
 * root navigation stack. The key "0" in dataRowDic is the whole open-or-folded state of the first
 * section, so the data has to change before the table reloads.
 */
#include "app/LeftMenuViewController.h"

#include "app/AppDelegate.h"
#include "app/DayNightSwitch.h"
#include "app/PageServices.h"
#include "app/QVLeftMenuViewController.h"
#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/ScreensByName.h"
#include "ui/BaseScreenLinks.h"
#include "ui/BtnCustom.h"
#include "ui/QVSwitch.h"
#include "ui/SettingBaseViewController.h"

namespace {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid for the callers.
const gfx::Color& olderMenuTextColor() {
    static const gfx::Color color = gfx::Color::rgb255(216, 216, 216);
    return color;
}

// The vc text is the name that openEntryScreen gives to screenNamed. The first entry needs none,
// because btnTypeSelect handles section 0 before it reads this field.
fnd::Json olderMenuEntry(const char* title, const char* pic, const char* vc) {
    return fnd::Json{{"title", title}, {"pic", pic}, {"vc", vc}};
}

// The lookup by key is made only after the entry is known to be an object that has the key. A
// missing or non-text value gives an empty string, which btnTypeSelect takes as "no screen".
std::string olderMenuText(const fnd::Json& entry, const char* key) {
    if (!entry.is_object() || !entry.contains(key) || !entry[key].is_string()) return "";
    return entry[key].get<std::string>();
}

}  // namespace

// Undoes the registration made in setupView. Both calls must use the same pointer, as that is what
// identifies the observer.
LeftMenuViewController::~LeftMenuViewController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void LeftMenuViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("菜单");
    view()->setBackgroundColor(gfx::Color::rgb255(58, 58, 58));
    setupData();
}

void LeftMenuViewController::setupView() {
    const auto root = view();
    const auto bounds = root->bounds();
    using namespace ui::Autoresizing;
    // Added before the other views so that it lies beneath them.
    const auto background = ui::ImageView::create(bounds);
    background->setImage(gfx::ImageLibrary::shared().imageNamed("menuLeftBG.png"));
    background->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    root->addSubview(background);

    const auto header = ui::Label::create(gfx::Rect{0, 22, bounds.size.width, 44});
    header->setText("菜 单");
    header->setFont(gfx::Font::boldSystemFont(20));
    header->setTextColor(olderMenuTextColor());
    header->setTextAlignment(gfx::TextAlignment::Center);
    header->setBackgroundColor(gfx::Color::clear());
    header->setAutoresizingMask(FlexibleWidth);
    root->addSubview(header);

    // Sits 10 points from the right edge and 5 from the bottom. In a 320 x 568 view the frame is x
    // 240, y 533, 70 wide and 30 high. The flexible left and top margins set below keep it in that
    // corner when the view is resized.
    displaySwitch = QVSwitch::create(gfx::Rect{bounds.size.width - 10 - 70, bounds.size.height - 5 - 30, 70, 30});
    displaySwitch->setOnText("白天");
    displaySwitch->setOffText("夜间");
    displaySwitch->setTextFont(gfx::Font::systemFont(14));
    displaySwitch->setTextColor(olderMenuTextColor());
    displaySwitch->setOnTintColor(gfx::Color::clear());
    displaySwitch->setTintColor(gfx::Color::clear());
    displaySwitch->layer()->setCornerRadius(15);
    displaySwitch->layer()->setBorderWidth(0.5);
    displaySwitch->layer()->setBorderColor(olderMenuTextColor());
    // On stands for day and off for night, matching the two texts above; displayModeChange passes
    // the state on with the same meaning.
    displaySwitch->setOn(!ui::ThemeManager::sharedManager().isNight());
    displaySwitch->setAutoresizingMask(FlexibleLeftMargin | FlexibleTopMargin);
    // The handlers below hold the controller weakly, so a control or the notification centre does
    // not keep it alive, and a late call finds nothing to lock and ends.
    const std::weak_ptr<LeftMenuViewController> weak = sharedAs<LeftMenuViewController>();
    displaySwitch->addTarget(
        weak,
        [weak](ui::Control& control) {
            if (const auto self = weak.lock()) self->displayModeChange(static_cast<QVSwitch&>(control));
        },
        ui::ControlEvent::ValueChanged);
    root->addSubview(displaySwitch);

    // Placed from the switch's frame, so the switch has to exist first. With the switch at x 240
    // the label is 220 wide, runs from 10 to 230 and leaves a gap of 10 points.
    const auto product = ui::Label::create(
        gfx::Rect{10, displaySwitch->frame().origin.y, displaySwitch->frame().origin.x - 20, 30});
    product->setText("Quorvex官方版");
    product->setTextColor(olderMenuTextColor().withAlpha(0.7));
    product->setFont(AppConfig::fontBoldCustomWithSize(10));
    product->setBackgroundColor(gfx::Color::clear());
    product->setAutoresizingMask(FlexibleTopMargin);
    root->addSubview(product);

    // Starts at 65 below the title and stops 30 points above the bottom edge: in a view 568 high
    // the height is 568 - 30 - 65 = 473.
    tableV = ui::TableView::create(gfx::Rect{0, 65, bounds.size.width, bounds.size.height - 30 - 65});
    tableV->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableV->setDelegate(sharedAs<ui::TableViewDelegate>());
    tableV->setBackgroundColor(gfx::Color::clear());
    tableV->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableV->setShowsVerticalScrollIndicator(false);
    tableV->setScrollsToTop(false);
    tableV->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    root->addSubview(tableV);

    // These four views fade in over 0.2 seconds, while the switch, not being in the list, shows at
    // once. The animation block copies the shared pointer, because the vector is gone once the
    // loop ends.
    for (const auto& faded : std::vector<std::shared_ptr<ui::View>>{background, header, product, tableV}) {
        faded->setAlpha(0);
        ui::View::animate(0.2, [faded] { faded->setAlpha(1); });
    }
    // Reloading makes the table ask for its headers again, and tableViewViewForHeaderInSection
    // then decides anew whether the first one carries the unread dot.
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, PageServices::shared().messagesChangedNotification, [weak](const fnd::Notification&) {
            if (const auto self = weak.lock(); self && self->tableV) self->tableV->reloadData();
        });
}

// Starts from an empty array, so a repeated call does not double the entries. With the flags off
// the list has three entries (个人中心, 我的关注, 意见反馈); with every optional one shown it has ten.
// Positions therefore shift with the configuration, and code that needs a certain entry should
// compare its vc and not its index. Index 0 is the exception: it must stay the user entry.
void LeftMenuViewController::setupData() {
    const auto& config = AppConfig::sharedManager();
    dataSectionArr = fnd::Json::array();
    dataSectionArr.push_back(olderMenuEntry("个人中心", "setLeft_user.png", ""));
    if (config.caipiaoIsShow) dataSectionArr.push_back(olderMenuEntry("我的彩票", "setLeft_caipiao", "CaiPiaoViewController"));
    dataSectionArr.push_back(olderMenuEntry("我的关注", "setLeft_focus.png", "FocusViewController"));
    if (config.haveBarVideo) {
        dataSectionArr.push_back(olderMenuEntry("我的下载", "setLeft_down.png", "MyDownViewController"));
        dataSectionArr.push_back(olderMenuEntry("我的收藏", "setLeft_collect.png", "CollectViewController"));
        dataSectionArr.push_back(olderMenuEntry("观看历史", "setLeft_his", "HistoryVideoNewsVC"));
    }
    if (config.havePicture) {
        dataSectionArr.push_back(olderMenuEntry("图片频道", "setLeft_pic.png", "PictureChannelViewController"));
    }
    // Needs both conditions: live_tv switched on and urlIsM245 off.
    if (config.live_tv && !config.urlIsM245) {
        dataSectionArr.push_back(olderMenuEntry("电视直播", "icon_tv.png", "KRTTvListViewController"));
    }
    dataSectionArr.push_back(olderMenuEntry("意见反馈", "setLeft_option.png", "QVContactViewController"));
    if (config.haveBarVideo) dataSectionArr.push_back(olderMenuEntry("设置", "setLeft_setting.png", "SettingViewController"));
    // Rows are keyed by section number, so they are dropped together with the old list; this also
    // folds the first section.
    dataRowDic.clear();
    if (tableV) tableV->reloadData();
}

// Puts in or takes out two entries as a pair at indexes 2 and 3, to match the sign-in state. With
// the lottery entry shown, the order becomes user, 我的彩票, 我的竞猜, 我的金币, 我的关注; without it, 我的关注 comes
// before the pair.
void LeftMenuViewController::addUserInfoIfUserLogin() {
    if (!AppConfig::sharedManager().haveBarVideo) return;
    // Looking at index 2 is enough because the pair moves together, and its presence implies at
    // least four entries.
    const bool present = dataSectionArr.size() > 3 && olderMenuText(dataSectionArr[2], "vc") == "UserGuessViewController";
    // Inserting at index 2 needs two entries before it. The present test keeps a second call from
    // adding the pair twice.
    if (QVAccount::isLogined() && !present && dataSectionArr.size() >= 2) {
        dataSectionArr.insert(dataSectionArr.begin() + 2, olderMenuEntry("我的竞猜", "setLeft_guess.png", "UserGuessViewController"));
        dataSectionArr.insert(dataSectionArr.begin() + 3, olderMenuEntry("我的金币", "setLeft_coin.png", "UserCoinViewController"));
    } else if (!QVAccount::isLogined() && present) {
        // The end of the range is exclusive, so this removes indexes 2 and 3.
        dataSectionArr.erase(dataSectionArr.begin() + 2, dataSectionArr.begin() + 4);
    }
    if (tableV) tableV->reloadData();
}

void LeftMenuViewController::updateName() {
    addUserInfoIfUserLogin();
    // Rewrites the row only when the section is already unfolded; it does not unfold it. An empty
    // or absent user name falls back to the sign-in text.
    if (dataRowDic.count("0")) {
        const auto name = QVAccount::sharedInstance().userName().value_or("");
        dataRowDic["0"] = {name.empty() ? std::string("帐号登录") : name};
    }
    if (tableV) tableV->reloadData();
}

// A section without a key in dataRowDic counts as folded and has no rows, which is the case for
// those after the first.
long LeftMenuViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    const auto found = dataRowDic.find(std::to_string(section));
    return found == dataRowDic.end() ? 0 : static_cast<long>(found->second.size());
}

// Makes a new button on each request, so the tag, texts and unread dot reflect the data at that
// moment. An out-of-range section gets no header.
std::shared_ptr<ui::View> LeftMenuViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    if (section < 0 || static_cast<std::size_t>(section) >= dataSectionArr.size()) return nullptr;
    const auto& entry = dataSectionArr[static_cast<std::size_t>(section)];
    const double width = table.bounds().size.width;
    const auto button = BtnCustom::create(gfx::Rect{0, 0, width, kHeaderHeight});
    // btnTypeSelect reads the section back from this tag to find the entry.
    button->setTag(section);
    button->setImage(gfx::ImageLibrary::shared().imageNamed(olderMenuText(entry, "pic")), ui::ControlStates::Normal);
    // With a header height of 46 the icon's top is (46 - 20) / 2 = 13. It covers x 40 to 60, and
    // the title starts at 70.
    button->setRectImge({40, (kHeaderHeight - 20) / 2, 20, 20});
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    button->setTitle(olderMenuText(entry, "title"), ui::ControlStates::Normal);
    button->setRectTitle({70, 0, width - 70, kHeaderHeight});
    button->titleLabel()->setFont(gfx::Font::boldSystemFont(15));
    button->setTitleColor(olderMenuTextColor(), ui::ControlStates::Normal);
    // The pressed colour equals the background of the rows under the first header. The image is
    // stretched from caps of 5 points to fill the button.
    button->setBackgroundImage(Common::drawImageWithColor(gfx::Color::rgb255(53, 54, 55)).stretchable(5, 5),
                               ui::ControlStates::Highlighted);
    const std::weak_ptr<LeftMenuViewController> weak = sharedAs<LeftMenuViewController>();
    button->addTarget(
        weak,
        [weak](ui::Control& control) {
            if (const auto self = weak.lock()) self->btnTypeSelect(static_cast<ui::Button&>(control));
        },
        ui::ControlEvent::TouchUpInside);
    // A rule half a point high, from x 40, level with the icon, to the right edge.
    const auto line = [&](double y) {
        const auto rule = ui::View::create(gfx::Rect{40, y, width - 40, 0.5});
        rule->setBackgroundColor(gfx::Color::rgb255(76, 92, 105));
        button->addSubview(rule);
    };
    if (section == 0) {
        line(0);
        // The hook may be unset, so it is tested before it is called. The dot lies at the icon's
        // upper right, starting at x 60 where the icon ends.
        if (const auto& unread = PageServices::shared().hasUnreadMessages; unread && unread()) {
            const auto dot = ui::View::create(gfx::Rect{60, 8, 7, 7});
            dot->setTag(kDotTag);
            dot->setBackgroundColor(gfx::Color::red());
            dot->layer()->setCornerRadius(3.5);
            button->addSubview(dot);
        }
    }
    // At 46 - 0.5 = 45.5 the rule ends exactly at the header's lower edge. It belongs to the
    // fourth position, whichever entry the flags put there, and a list of three entries has none.
    if (section == 3) line(kHeaderHeight - 0.5);
    return button;
}

std::shared_ptr<ui::TableViewCell> LeftMenuViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    // The look is set again on every call, so new and reused cells are treated alike.
    auto cell = table.dequeueReusableCellWithIdentifier("cellIdentifier");
    if (!cell) cell = ui::TableViewCell::create<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cellIdentifier");
    const auto background = gfx::Color::rgb255(53, 54, 55);
    cell->setBackgroundColor(background);
    cell->contentView()->setBackgroundColor(background);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setTextAlignment(gfx::TextAlignment::Center);
    cell->textLabel()->setFont(AppConfig::sharedManager().fontNormalSystem());
    cell->textLabel()->setTextColor(olderMenuTextColor());
    const auto found = dataRowDic.find(std::to_string(indexPath.section));
    const auto row = static_cast<std::size_t>(indexPath.row);
    const bool inside = found != dataRowDic.end() && indexPath.row >= 0 && row < found->second.size();
    // An index outside the data sets an empty text instead of skipping the call, so a reused cell
    // does not keep its former one.
    cell->textLabel()->setText(inside ? found->second[row] : std::string());
    return cell;
}

// The key "0" is the fold state: erasing it leaves section 0 with no rows, adding it gives one.
// The map changes first because the reload asks tableViewNumberOfRowsInSection for the new count.
void LeftMenuViewController::toggleSignInRow() {
    if (dataRowDic.count("0")) {
        dataRowDic.erase("0");
    } else {
        const auto name = QVAccount::sharedInstance().userName().value_or("");
        dataRowDic["0"] = {name.empty() ? std::string("帐号登录") : name};
    }
    if (tableV) tableV->reloadSections({0}, ui::TableViewRowAnimation::Fade);
}

void LeftMenuViewController::btnTypeSelect(ui::Button& sender) {
    const long section = sender.tag();
    // Handled by position and ahead of the vc lookup: a signed-in user goes to the user screen,
    // anyone else folds or unfolds the sign-in row.
    if (section == 0) {
        kit::Analytics::shared().event("left_username");
        if (QVAccount::isLogined()) {
            openEntryScreen("QVUserViewController");
        } else {
            toggleSignInRow();
        }
        return;
    }
    if (section < 0 || static_cast<std::size_t>(section) >= dataSectionArr.size()) return;
    const std::string vc = olderMenuText(dataSectionArr[static_cast<std::size_t>(section)], "vc");
    if (vc.empty()) return;
    // Feedback goes through a hook instead of screenNamed. The button is disabled for half a
    // second so that a quick second tap does not open it twice.
    if (vc == "QVContactViewController") {
        sender.setUserInteractionEnabled(false);
        if (const auto& openFeedback = PageServices::shared().openFeedback) openFeedback(sharedAs<LeftMenuViewController>());
        // A reload may replace the header within that half second, so the timer holds the button
        // weakly. It enables the button again whether or not the hook was set.
        const std::weak_ptr<ui::Button> weakButton = sender.sharedAs<ui::Button>();
        fnd::RunLoop::main().postAfter(0.5, [weakButton] {
            if (const auto button = weakButton.lock()) button->setUserInteractionEnabled(true);
        });
        return;
    }
    openEntryScreen(vc);
}

// A name that yields no screen ends here without a push. The bar flag and the referer exist on
// SettingBaseViewController, so other screens are pushed without them; both are set before the
// push.
void LeftMenuViewController::openEntryScreen(const std::string& vc) {
    const auto screen = screenNamed(vc);
    if (!screen) return;
    if (const auto setting = std::dynamic_pointer_cast<SettingBaseViewController>(screen)) {
        setting->barToHiddenCustom = true;
        setting->setStatisReferer(std::string("菜单"));
    }
    if (const auto root = BaseScreenLinks::rootNAVC()) root->pushViewController(screen, true);
}

// Reached from the sign-in row. Taps elsewhere, or after the user has signed in, do nothing.
void LeftMenuViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section != 0 || QVAccount::isLogined()) return;
    if (const auto login = screenNamed("UserLoginViewController")) {
        login->setTitle("昵称创建");
        if (const auto setting = std::dynamic_pointer_cast<SettingBaseViewController>(login)) setting->barToHiddenCustom = true;
        if (const auto root = BaseScreenLinks::rootNAVC()) root->pushViewController(login, true);
    }
    // Folds the section even if no login screen could be made, so the row is unfolded again by the
    // next tap on the header.
    dataRowDic.erase("0");
    if (tableV) tableV->reloadSections({0}, ui::TableViewRowAnimation::Fade);
}

void LeftMenuViewController::displayModeChange(QVSwitch& sender) { applyDayNightSwitch(sender.isOn()); }
