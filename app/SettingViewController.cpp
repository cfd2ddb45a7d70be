/*
 * Runs the settings page as a table whose section headers are buttons and whose rows are the
 * choices of an unfolded section. A header tap reaches btnAction, which folds any other open
 * section and then opens a page, shows an alert or unfolds the tapped section. currentType names
 * the open section, dataDic holds its choices under the section number, and singleSelectIndex is
 * the ticked row; the table's answers are read from these, so they must be set before a reload. A
 * row tap only moves the tick: the choice goes to toSaveDataType when the section folds or the
 * page closes.
 */
#include "app/SettingViewController.h"

#include "app/AppDelegate.h"
#include "app/KRTOnlyCaraViewController.h"
#include "app/SettingValues.h"
#include "app/SingleChechCell.h"
#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/StoreProductPage.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/kits/Analytics.h"
#include "platform/services/AudioPlayer.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Slider.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/ScreensByName.h"
#include "ui/BaseScreenLinks.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"

#include <array>

namespace {

constexpr double kHeaderHeight = 44;
constexpr double kSpacerHeight = 16;
// The two cell kinds need separate identifiers: the night cell shows a slider and hides its name,
// and a shared pool could hand such a cell to a choice row.
constexpr const char* kChoiceCellIdentifier = "CellSingleIdentifier";
constexpr const char* kNightCellIdentifier = "CustomNight";
// The app's page on the App Store web site.

enum class HeaderImage { None, Next, Arrow };

// fullLine draws the separator from the left edge instead of 15 points in.
struct SettingHeader {
    const char* title;  // nullptr: a spacer
    HeaderImage image;
    bool fullLine;
};

// The position in this array is the section number. The cases and the event map in btnAction and
// the literals 25 and 27 in buttonHeader depend on it, so a row added in the middle shifts them
// all. The title at index 8 is a format whose %d is filled in by buttonHeader.
const std::array<SettingHeader, 29>& settingHeaders() {
    static const std::array<SettingHeader, 29> headers{{
        {nullptr, HeaderImage::None, false},
        {"关注的球队", HeaderImage::Next, false},
        {"喜欢的运动", HeaderImage::Next, false},
        {nullptr, HeaderImage::None, false},
        {"直播表默认显示选项", HeaderImage::Arrow, false},
        {"视频新闻默认显示选项", HeaderImage::Arrow, false},
        {"推荐最新默认显示选项", HeaderImage::Arrow, false},
        {"赛程显示比分", HeaderImage::Arrow, false},
        {"直播头条显示%d条", HeaderImage::Arrow, true},
        {"是否显示弹幕", HeaderImage::Arrow, true},
        {nullptr, HeaderImage::None, false},
        {"铃声类型", HeaderImage::Arrow, false},
        {"闹钟提醒时间", HeaderImage::Arrow, false},
        {"比赛提醒添加到系统日历", HeaderImage::Arrow, false},
        {"屏幕旋转", HeaderImage::Arrow, false},
        {"2G/3G图片显示", HeaderImage::Arrow, false},
        {"视频下载环境设置", HeaderImage::Arrow, false},
        {"后台下载视频", HeaderImage::Arrow, true},
        {"是否使用安全连接", HeaderImage::Arrow, true},
        {nullptr, HeaderImage::None, false},
        {"夜间模式选择", HeaderImage::Arrow, false},
        {"消息推送设置", HeaderImage::Next, false},
        {"授权管理", HeaderImage::Next, true},
        {nullptr, HeaderImage::None, false},
        {"赏一个五星好评", HeaderImage::None, false},
        {"版本", HeaderImage::None, true},
        {nullptr, HeaderImage::None, false},
        {"清空缓存", HeaderImage::None, true},
        {nullptr, HeaderImage::None, false},
    }};
    return headers;
}

// Passed to the theme binding as a function of the theme's name; any theme but night gives black.
std::optional<gfx::Color> settingHeaderTitleColor(const std::string& theme) {
    return theme == ui::kThemeNight ? gfx::Color::fromHex(0x999999) : gfx::Color::fromHex(0x000000);
}

}  // namespace

// Destruction is the last point at which the page can end a ring preview begun by a row tap.
SettingViewController::~SettingViewController() { stopRingPreview(); }

// The range test comes first because it guards the array access. Section 3 is a spacer and section
// 4 is not; a number outside the table gives false, so false alone does not prove that a title
// exists.
bool SettingViewController::isSpacerSection(long section) {
    return section >= 0 && section < kSectionCount && settingHeaders()[static_cast<std::size_t>(section)].title == nullptr;
}

std::string SettingViewController::appStorePageURL() { return ownAppStorePageURL(); }

void SettingViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    kit::Analytics::shared().event("left_setting");
    const auto root = view();
    tableV = QVTableView::create(root->bounds());
    using namespace ui::Autoresizing;
    tableV->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    ui::bindBackgroundColor(tableV, "REPORT_TABLEBG");
    tableV->setDelegate(sharedAs<ui::TableViewDelegate>());
    tableV->setDataSource(sharedAs<ui::TableViewDataSource>());
    root->addSubview(tableV);
    setTitle("设置");
    currentType = kNoneUnfolded;
    if (const auto shell = AppDelegate::shareAppDelegate(); shell && shell->menuController) {
        if (const auto navigation = shell->menuController->navigationController()) {
            navigation->setNavigationBarHidden(true, false);
        }
    }
    // With no entry in the map every section reports zero rows, so the page opens fully folded.
    dataDic.clear();
    app_Version = appShortVersion();
    setStatisName("菜单-设置");
}

void SettingViewController::viewDidDisappear(bool animated) {
    SettingBaseViewController::viewDidDisappear(animated);
    // A row tap sets this flag. The open section is handed over by rightMenuCloseEvent first, so
    // statisSettingInfo runs after its choice has been passed on.
    if (!settingIsChanged) return;
    rightMenuCloseEvent();
    statisSettingInfo();
}

void SettingViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    SettingBaseViewController::didRotateFromInterfaceOrientation(from);
    // Headers take their frames from the table's width when they are built, so a turn needs them
    // built again.
    if (tableV) tableV->reloadData();
}

// ---- Table ----

long SettingViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // The key is the section number as decimal text, such as "14". Looking it up with find avoids
    // adding an empty entry for each folded section the table asks about.
    const auto found = dataDic.find(std::to_string(section));
    return found == dataDic.end() ? 0 : static_cast<long>(found->second.size());
}

double SettingViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return static_cast<double>(AppConfig::numAddWithOriginValue(44, 0));
}

double SettingViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    const auto height = isSpacerSection(section) ? kSpacerHeight : kHeaderHeight;
    return static_cast<double>(AppConfig::numAddWithOriginValue(static_cast<long long>(height), 0));
}

std::shared_ptr<ui::View> SettingViewController::tableViewViewForHeaderInSection(ui::TableView& table, long section) {
    if (section < 0 || section >= kSectionCount) return nullptr;
    if (isSpacerSection(section)) {
        const auto spacer = ui::View::create(gfx::Rect{0, 0, table.bounds().size.width, kSpacerHeight});
        ui::bindBackgroundColor(spacer, "REPORT_TABLEBG");
        return spacer;
    }
    return buttonHeader(table, section);
}

// The section must be in range and have a title, since a null title cannot become a std::string;
// tableViewViewForHeaderInSection checks both before calling.
std::shared_ptr<ui::View> SettingViewController::buttonHeader(ui::TableView& table, long section) {
    const auto& header = settingHeaders()[static_cast<std::size_t>(section)];
    const double width = table.bounds().size.width;
    using namespace ui::Autoresizing;
    const auto container = ui::View::create(gfx::Rect{0, 0, width, kHeaderHeight});
    ui::bindBackgroundColor(container, "BG");
    container->setClipsToBounds(true);
    container->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin);

    const auto button = ui::Button::create(container->bounds());
    button->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    ui::bindBackgroundColor(button, "BG");
    // All headers share one tap handler, and the tag is how btnAction learns which section was
    // tapped.
    button->setTag(section);
    button->titleLabel()->setFont(AppConfig::fontCustomWithSize(15));
    std::string title = header.title;
    // The setting holds half the number shown: a value of 2 gives "直播头条显示4条". Only this title is
    // run through the formatter. The kept button is replaced whenever the header is built again.
    if (section == kToplineSection) {
        title = fnd::stringWithFormat(header.title, static_cast<int>(SettingValues::shared().topline * 2));
        toplineCountBtn = button;
    }
    button->setTitle(title, ui::ControlStates::Normal);
    // Section 27, the cache clearing, keeps the button's default alignment and a fixed blue. The
    // other titles are aligned left, and the opposite insets of 10 and -10 move them right without
    // narrowing their space.
    if (section == 27) {
        button->setTitleColor(gfx::Color::rgb255(116, 181, 247), ui::ControlStates::Normal);
    } else {
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        button->setTitleEdgeInsets({0, 10, 0, -10});
        ui::bindTitleColor(button, settingHeaderTitleColor, ui::ControlStates::Normal);
    }
    // The controller owns the view tree that owns this button, so a strong pointer in the block
    // would close a cycle and keep the page alive.
    const std::weak_ptr<SettingViewController> weak = sharedAs<SettingViewController>();
    button->addTarget(
        weak,
        [weak](ui::Control& control) {
            // The handler is added to a ui::Button only, which is what makes the static cast
            // valid.
            if (const auto self = weak.lock()) self->btnAction(static_cast<ui::Button&>(control));
        },
        ui::ControlEvent::TouchUpInside);
    container->addSubview(button);

    // At a width of 320 a full line runs from 0 for 320 points, and an indented one from 15 for
    // 305.
    const double lineStart = header.fullLine ? 0 : 15;
    const auto line = ui::View::create(gfx::Rect{lineStart, kHeaderHeight - 0.5, width - lineStart, 0.5});
    ui::bindBackgroundColor(line, "SEPERATE");
    line->setAutoresizingMask(FlexibleWidth);
    button->addSubview(line);

    if (header.image != HeaderImage::None) {
        // The open section gets its own arrow, chosen from currentType while the header is built,
        // so a change of currentType shows only after that header is reloaded.
        const char* name = header.image == HeaderImage::Next ? "set_arrow_next"
                           : currentType == section         ? "set_arrow1"
                                                            : "set_arrow";
        // The picture ends 15 points from the right edge (35 less its width of 20), and the
        // flexible left margin keeps it there. 12 points above and below centre it in the height
        // of 44.
        const auto image = ui::ImageView::create(gfx::Rect{width - 35, 12, 20, 20});
        image->setImage(gfx::ImageLibrary::shared().imageNamed(name));
        image->setAutoresizingMask(FlexibleLeftMargin);
        button->addSubview(image);
    }
    if (section == 25) {
        const auto version = ui::Label::create(gfx::Rect{10, 0, width - 20, kHeaderHeight});
        version->setBackgroundColor(gfx::Color::clear());
        version->setTextAlignment(gfx::TextAlignment::Right);
        version->setFont(gfx::Font::systemFont(12));
        version->setTextColor(gfx::Color::rgb255(118, 118, 118));
        version->setText(app_Version);
        button->addSubview(version);
    }
    return container;
}

std::shared_ptr<ui::TableViewCell> SettingViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& indexPath) {
    // The cell kind follows currentType and not the index path, which relies on the rule that the
    // open section is the one with rows on show.
    if (currentType == kNightSection) {
        auto cell = std::dynamic_pointer_cast<SingleChechCell>(table.dequeueReusableCellWithIdentifier(kNightCellIdentifier));
        if (!cell) {
            cell = SingleChechCell::create(kNightCellIdentifier);
            const std::weak_ptr<SettingViewController> weak = sharedAs<SettingViewController>();
            // The target is added only when the cell is made; adding it on reuse as well would run
            // sliderEvent several times for one movement.
            cell->cellSlider->addTarget(
                weak,
                [weak](ui::Control& control) {
                    if (const auto self = weak.lock()) self->sliderEvent(static_cast<ui::Slider&>(control));
                },
                ui::ControlEvent::ValueChanged);
        }
        cell->cellName->setHidden(true);
        cell->cellSlider->setHidden(false);
        cell->cellSlider->setTag(kNightSection);
        // Read again on each use, so the slider starts at the level now in force.
        cell->cellSlider->setValue(nightBrightness());
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<SingleChechCell>(table.dequeueReusableCellWithIdentifier(kChoiceCellIdentifier));
    if (!cell) {
        cell = SingleChechCell::create(kChoiceCellIdentifier);
        cell->cellName->setFont(AppConfig::fontCustomWithSize(15));
    }
    const auto found = dataDic.find(std::to_string(currentType));
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row without a matching choice, for instance once nothing is unfolded, gets an empty text
    // instead of a read past the end of the list.
    const bool inside = found != dataDic.end() && indexPath.row >= 0 && row < found->second.size();
    cell->cellName->setText(inside ? found->second[row] : std::string());
    cell->setAccessoryType(indexPath.row == singleSelectIndex ? ui::TableViewCellAccessoryType::Checkmark
                                                              : ui::TableViewCellAccessoryType::None);
    return cell;
}

// ---- Header taps ----

void SettingViewController::openScreen(const std::string& className, bool barExit,
                                       const std::function<void(ui::ViewController&)>& setup) {
    // An unknown class name or a missing root stack makes the tap do nothing. barExit is set only
    // on screens derived from SettingBaseViewController, and setup runs before the push, so the
    // screen has its values before it is shown.
    const auto screen = screenNamed(className);
    const auto root = BaseScreenLinks::rootNAVC();
    if (!screen || !root) return;
    if (const auto setting = std::dynamic_pointer_cast<SettingBaseViewController>(screen)) setting->barExit = barExit;
    if (setup) setup(*screen);
    root->pushViewController(screen, true);
}

// Folds a different open section first, whatever the tapped header does next. With section 4 open,
// a tap on 11 passes 4 to toSaveDataType, sends "right_default_live", reloads 4 and then unfolds
// 11. A tap on 4 itself skips that block and reaches the fold near the end.
void SettingViewController::btnAction(ui::Button& sender) {
    const auto section = static_cast<std::int32_t>(sender.tag());
    if (currentType != kNoneUnfolded && currentType != section) {
        const std::int32_t unfolded = currentType;
        toSaveDataType(unfolded, nullptr);
        // The keys are section numbers in the order of settingHeaders. These events are sent when
        // a section folds because another header was tapped, not when its own header closes it.
        static const std::map<std::int32_t, const char*> foldEvents{
            {4, "right_default_live"},          {5, "right_default_video_news"},
            {6, "right_default_tuijian_newest"}, {7, "right_default_over_score"},
            {8, "right_default_top_line"},      {11, "right_default_bell_type"},
            {12, "right_default_alert_time"},   {13, "right_default_add_calendar"},
            {14, "right_default_rotate"},       {15, "right_default_img_show"},
            {16, "right_default_video_setting"}, {17, "right_default_video_background"},
            {18, "right_default_https"},        {20, "right_night_setting"},
        };
        if (const auto event = foldEvents.find(unfolded); event != foldEvents.end()) {
            kit::Analytics::shared().event(event->second);
            reloadSection(unfolded, false);
        }
        currentType = kNoneUnfolded;
    }
    auto& analytics = kit::Analytics::shared();
    switch (section) {
    case 1:
        openScreen("FocusViewController", true, nullptr);
        return;
    case 2:
        openScreen("KRTOnlyCaraViewController", false, [](ui::ViewController& screen) {
            if (auto* sport = dynamic_cast<KRTOnlyCaraViewController*>(&screen)) {
                sport->fromType = KRTOnlyCaraViewController::kFromSettings;
            }
        });
        return;
    case 21:
        analytics.event("right_push_setting");
        openScreen("PushSettingVController", true, nullptr);
        return;
    case 22:
        analytics.event("right_share_manager");
        openScreen("UMSocialLoginViewController", true, nullptr);
        return;
    case 24:
        analytics.event("right_good_comment");
        ui::Application::sharedApplication().openURL(appStorePageURL());
        return;
    case 27: {
        analytics.event("right_clean_cache");
        // Nothing is cleared yet: the user's answer comes back to this controller as the alert's
        // delegate.
        ui::AlertView::create("确定要清空数据吗", "", sharedAs<ui::AlertViewDelegate>(), std::string("取消"), {"确定"})
            ->show();
        return;
    }
    default:
        break;
    }
    if (!isOptionSection(section)) return;
    // By now currentType is either this section or kNoneUnfolded, so equality means a second tap
    // on the open header. The number is passed on as an argument because currentType has already
    // been reset.
    if (currentType == section) {
        currentType = kNoneUnfolded;
        toSaveDataType(section, nullptr);
        return;
    }
    unfoldSection(section);
}

// From btnAction this is reached with currentType at kNoneUnfolded, so toSaveDataType is called
// with that value too. The section, its stored choice and its rows are set before the reload,
// because the table asks for the row count, header and cells from them.
void SettingViewController::unfoldSection(std::int32_t section) {
    toSaveDataType(currentType, nullptr);
    currentType = section;
    readStoredChoice(section);
    dataDic[std::to_string(section)] = choicesOfSection(section);
    reloadSection(section, true);
}

void SettingViewController::reloadSection(long section, bool fade) {
    if (!tableV) return;
    // Reloading one section refreshes its rows and also its header, and with it the arrow.
    tableV->reloadSections({section}, fade ? ui::TableViewRowAnimation::Fade : ui::TableViewRowAnimation::None);
}

void SettingViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    settingIsChanged = true;
    if (currentType == kNoneUnfolded) return;
    singleSelectIndex = indexPath.row;
    // The whole table is reloaded so that the tick leaves the old row as well as appearing on the
    // new one.
    if (tableV) tableV->reloadData();
    if (currentType == kBellSection) previewRing(indexPath.row);
}

// Dims the window while the slider moves: 0.3 gives the dimming view an alpha of 0.3. The level is
// kept even when there is no such view, so the night cell shows it next time.
void SettingViewController::sliderEvent(ui::Slider& sender) {
    const auto value = static_cast<float>(sender.value());
    if (const auto shell = AppDelegate::shareAppDelegate()) {
        if (const auto dimming = shell->ningMaskblockV()) dimming->setAlpha(value);
    }
    setNightBrightness(value);
}

void SettingViewController::cancelDidPress() {
    if (currentType == kNoneUnfolded) {
        barToHiddenCustom = false;
        SettingBaseViewController::cancelDidPress();
        return;
    }
    const std::weak_ptr<SettingViewController> weak = sharedAs<SettingViewController>();
    const std::int32_t unfolded = currentType;
    // Reset before the hand-over and before the page leaves, so that rightMenuCloseEvent, run from
    // viewDidDisappear, finds nothing open and does not pass the same section on twice.
    currentType = kNoneUnfolded;
    // The page closes only from this completion, once toSaveDataType calls it. The weak pointer
    // covers a page that has gone by then, and the qualified call reaches the base class without
    // entering this override again.
    toSaveDataType(unfolded, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->barToHiddenCustom = false;
        self->SettingBaseViewController::cancelDidPress();
    });
}

// May be called repeatedly: the first call resets currentType, so later ones return at once until
// a section is unfolded again.
void SettingViewController::rightMenuCloseEvent() {
    if (currentType == kNoneUnfolded) return;
    const std::int32_t unfolded = currentType;
    currentType = kNoneUnfolded;
    toSaveDataType(unfolded, nullptr);
}
