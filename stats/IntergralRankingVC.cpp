/*
 * Runs the ranking tab: a bar of league names above a sideways pager with one page per league.
 * Loading the view creates the ranking tool and registers for notifications; initData then asks
 * the tool for the league menu. The first successful reply builds the bar and the pager and
 * chooses the starting page, and a failed one offers a retry. The bar counts its selection from 1,
 * while the pager and the index lookups count from 0, so the code converts between them in several
 * places.
 */
#include "stats/IntergralRankingVC.h"

#include "core/AppConfig.h"
#include "core/Common.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeManager.h"
#include "stats/ZDataRankModule.h"
#include "stats/ZRankLeagueInfo.h"
#include "stats/ZRankingTool.h"
#include "ui/ToastExtensions.h"

#include "ui/ApplicationShell.h"

#include <limits>

namespace {

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

}  // namespace

IntergralRankingVC::~IntergralRankingVC() {
    // Observers are registered under this raw pointer, so they have to be removed before the
    // address becomes invalid; work queued under it is cancelled for the same reason.
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    fnd::RunLoop::main().cancelAll(this);
}

double IntergralRankingVC::barHeight() const { return isPad() ? 50 : 36; }

// ---- View life ----

void IntergralRankingVC::viewDidLoad() {
    BaeScrollViewController::viewDidLoad();
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    // After a successful menu reply, initData takes the waiting view down only if this value is 2
    // by then.
    AppConfig::sharedManager().intergralvVersion = 1;
    kit::Analytics::shared().event("bar_data");
    titleUMeng = "数据";
    navigationItem().setTitle("Quorvex");
    // Has to exist before initData runs, which uses the tool without a check.
    rankTool = std::make_shared<ZRankingTool>();
    pullDateDic.clear();
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(createGuanggaoViewIsLiving(false)));
    // The stack's bar shows the item's new title and button.
    if (const auto stack = navigationController()) stack->itemsChanged();

    const std::weak_ptr<IntergralRankingVC> weakSelf = sharedAs<IntergralRankingVC>();
    // One handler serves both notifications. It holds the controller weakly, so the registration
    // does not keep it alive.
    const auto clearLoadTimes = [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->activeFormBackGround();
    };
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, ApplicationShell::kEnterBackGroundLongTime, clearLoadTimes);
    center.addObserver(this, ui::kThemeChangedNotification, clearLoadTimes);
}

void IntergralRankingVC::viewWillAppear(bool animated) {
    BaeScrollViewController::viewWillAppear(animated);
    Common::beginRotateOnLoadingVOnViewcontrol(sharedAs<ui::ViewController>());
    scrollEndUpdateTable();
}

void IntergralRankingVC::viewDidAppear(bool animated) {
    BaeScrollViewController::viewDidAppear(animated);
    layoutPager();
}

void IntergralRankingVC::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    BaeScrollViewController::didRotateFromInterfaceOrientation(from);
    layoutPager();
}

void IntergralRankingVC::layoutPager() {
    // The view can appear or rotate before the menu has arrived; there is nothing to lay out then.
    if (!switchBtn || !scrollView) return;
    const gfx::Size size = view()->frame().size;
    const double height = switchBtn->frame().size.height;
    scrollView->setFrame({0, height, size.width, size.height - height});
    // With a view of 375 by 600, a bar of 36 and 5 pages, the pager is 564 high and its content
    // 1875 wide.
    scrollView->setContentSize({size.width * static_cast<double>(scrollVPageCount()), scrollView->frame().size.height});
    // Page widths change with the view, so the selected page has to be brought back into place:
    // the third page starts at 750 with a width of 375, but at 1334 with 667. The bar's index is
    // lowered by one for the pager.
    setScrollViewContetnOffsetIndex(switchBtn->selectIndex - 1);
    switchBtn->didRototeToChangeScrollvContentSize();
}

// ---- Menu ----

void IntergralRankingVC::initData() {
    // The request holds the tab until it answers: the tab is the target of the retry overlay.
    const auto self = sharedAs<IntergralRankingVC>();
    rankTool->requstInitOverAllRankingWithFeedBackBlock([self](bool success) {
        const auto controller = self->sharedAs<ui::ViewController>();
        if (success) {
            self->redrawHeahSwithbtnV();
            // Otherwise the waiting view stays up after a good reply.
            if (AppConfig::sharedManager().intergralvVersion == 2) Common::hideWaitingOnViewControl(controller);
            return;
        }
        Common::hideWaitingOnViewControl(controller);
        showToast(*self, "您的网络不给力");
        // The retry overlay is placed on the controller's own view, so its action must not own the
        // controller. Tapping it sends the same request again.
        const std::weak_ptr<IntergralRankingVC> weakSelf = self;
        Common::showAlertTextOnViewFrame(
            self->view(), 0, "当前无网络连接", "点我刷新试试",
            [weakSelf] {
                if (const auto target = weakSelf.lock()) target->initData();
            },
            std::weak_ptr<const void>(self));
    });
}

void IntergralRankingVC::redrawHeahSwithbtnV() {
    // The bar and pager are built once. A later reply does not change the names in the bar; it
    // only reaches the addSubview at the end.
    if (!switchBtn) {
        const double height = barHeight();
        const gfx::Size size = view()->frame().size;
        switchBtn = DWBtnSelectView::create({0, 0, size.width, height}, sharedAs<DWBtnTitleDelete>());
        switchBtn->duration = 0.2f;
        switchBtn->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        const auto& names = rankTool->rankingData->itemAllNames;
        // Up to 5 names, or 10 on a pad, go into the plain bar; a sixth name on a phone switches
        // to the scrolling one.
        if (names.size() > (isPad() ? 10u : 5u)) switchBtn->btnNameDataInScrollVWithArr(names);
        else switchBtn->btnNameDataWithArr(names);
        switchBtn->setBackgroundColor(gfx::Color::white());
        view()->addSubview(switchBtn);
        // The pager comes before the default position, because choosing a page acts on it.
        initScrollViewWithFrame({0, height, size.width, size.height - height});
        setSwitchBtnVDefaultPos();
        // Without leagues no page will ever report its load: nothing is left to wait for.
        if (switchBtn->countsTitle() == 0) Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    }
    // Adding the bar again moves it in front of the pager that was added after it.
    view()->addSubview(switchBtn);
}

// Picks the starting page: the menu's important league if its index is not negative, otherwise the
// first league in menu order that a followed team belongs to. If neither exists, the bar keeps the
// selection it already has.
void IntergralRankingVC::setSwitchBtnVDefaultPos() {
    const auto important = rankTool->rankingData->itemImportant;
    if (important >= 0) {
        // The bar counts from 1; the largest value stays out of range rather than overflowing.
        const long last = std::numeric_limits<long>::max();
        switchBtn->btnSelectOrigionAtIndex(important < last ? static_cast<long>(important) + 1 : last);
    } else {
        const auto& teams = AttentionTeamManager::sharedManager().teamCustomItem;
        bool found = false;
        // Labels form the outer loop, so the order of the menu decides, not the order in which
        // teams are followed.
        for (const auto& label : getAllTeamLabels()) {
            // An empty label would be found in every team's league.
            if (label.empty()) continue;
            for (const auto& team : teams) {
                // The label only has to occur somewhere within the team's league text.
                if (!team || team->infoLeague.find(label) == std::string::npos) continue;
                const long index = switchBtn->titleIndexInBtnV(label);
                if (index >= 0) switchBtn->btnSelectOrigionAtIndex(index + 1);
                // Set even when the bar has no such title; the search ends there and the bar's
                // selection stays as it was.
                found = true;
                break;
            }
            if (found) break;
        }
    }
    // Carries out the selection made above, or the bar's initial one when nothing matched.
    btnSelectIndexAction(switchBtn->selectIndex);
    // The first page needs no scroll, so no scroll end will show it.
    if (switchBtn->selectIndex == 1) scrollEndUpdateTable();
}

// ---- Menu lookups ----

std::string IntergralRankingVC::getTeamURLWithName(const std::string& name) const {
    // Before the tool or its menu exists the answer is an empty text, the same as for an unknown
    // name or a league without an address. With equal names the first league counts.
    const auto& menu = rankTool ? rankTool->rankingData : nullptr;
    if (!menu || !menu->itemLeagueList) return "";
    for (const auto& league : *menu->itemLeagueList) {
        if (league->infoName == name) return league->infoURL.value_or("");
    }
    return "";
}

std::vector<std::string> IntergralRankingVC::getAllTeamLabels() const {
    std::vector<std::string> labels;
    const auto& menu = rankTool ? rankTool->rankingData : nullptr;
    if (!menu || !menu->itemLeagueList) return labels;
    // Leagues without a label add an empty text, so that position i in the result still belongs to
    // league i of the menu.
    for (const auto& league : *menu->itemLeagueList) labels.push_back(league->infoLabel.value_or(""));
    return labels;
}

std::string IntergralRankingVC::getTeamNameWithLabel(const std::string& label) const {
    const auto& menu = rankTool ? rankTool->rankingData : nullptr;
    if (!menu || !menu->itemLeagueList) return "";
    for (const auto& league : *menu->itemLeagueList) {
        // A league without a label does not match even an empty argument, although
        // getAllTeamLabels lists it as an empty text.
        if (league->infoLabel == label) return league->infoName.value_or("");
    }
    return "";
}

// Counts from 0, so the bar's first title gives 0; -1 means that the bar has not been built yet.
long IntergralRankingVC::selectIndexInSwitch() const { return switchBtn ? switchBtn->selectIndex - 1 : -1; }

// Until the menu has arrived there are no pages, and the current title is empty.
long IntergralRankingVC::numberViewsInContentScrollv() const { return switchBtn ? switchBtn->countsTitle() : 0; }

std::string IntergralRankingVC::currentTitleInSwitchBtns() const { return switchBtn ? switchBtn->currentTitle() : ""; }
