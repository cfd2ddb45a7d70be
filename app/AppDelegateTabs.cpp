/*
 * Builds the shell's screens from the inside out: five tab stacks, the tab bar controller that
 * holds them, a drawer controller pairing it with the left menu, and a navigation controller
 * outermost. Each layer is handed the one made before it, so the order of creation is fixed. The
 * results stay in AppDelegate members, where the ad screen, for one, reads tabBarCtrl to find the
 * screen a tapped ad opens from.
 */
#include "app/AppDelegate.h"

#include "app/QVLeftMenuViewController.h"
#include "app/RootNAViewController.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/TabBar.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controller/TabBarItem.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/ScreensByName.h"
#include "ui/BaseNAViewController.h"

namespace {

constexpr const char* kDiscoveryClassName = "MoreOptionVController";
constexpr double kPadDrawerWidth = 520;
constexpr double kPhoneDrawerWidth = 220;

// The title here labels the tab item, while tabRoot sets the screen's own title. The two can
// differ: the first tab reads "主页" over a screen titled "直播表".
std::shared_ptr<BaseNAViewController> tabStack(const std::shared_ptr<ui::ViewController>& root, const char* title,
                                               const char* image, const char* selectedImage, long tag) {
    auto stack = BaseNAViewController::create(root);
    auto& images = gfx::ImageLibrary::shared();
    auto item = std::make_shared<ui::TabBarItem>(title, images.imageNamed(image), images.imageNamed(selectedImage));
    item->setTag(tag);
    stack->setTabBarItem(item);
    return stack;
}

// A tab's first screen, by its class name, with its title.
std::shared_ptr<ui::ViewController> tabRoot(const char* className, const char* title) {
    auto root = screenNamed(className);
    // A null title leaves the screen's own title alone, as the discovery tab does.
    if (root && title) root->setTitle(title);
    return root;
}

}  // namespace

void AppDelegate::creatSideMenuAndMainViewController() {
    navSaishiController = tabStack(tabRoot("RootViewController", "直播表"), "主页", "bar_quorvex", "bar_quorvexed", 0);
    navVideoController = tabStack(tabRoot("VideolistViewController", "视频"), "视频", "bar_video", "bar_videoed", 1);
    navNewsController = tabStack(tabRoot("NewslistViewController", "新闻"), "新闻", "bar_news", "bar_newsed", 2);
    navcJiFengBan = tabStack(tabRoot("IntergralRankingVC", "数据"), "数据", "bar_shuju", "bar_shujued", 3);
    navMoreController = tabStack(tabRoot(kDiscoveryClassName, nullptr), "发现", "bar_faxian", "bar_faxianed", 4);

    tabBarCtrl = ui::TabBarController::create();
    // The list order matches the tags 0 to 4 given above, so move a tab in both places.
    tabBarCtrl->setViewControllers(
        {navSaishiController, navVideoController, navNewsController, navcJiFengBan, navMoreController});
    const auto& bar = tabBarCtrl->tabBar();
    bar->setSelectedImageTintColor(gfx::Color::rgb255(103, 178, 250));
    bar->setBarStyle(ui::BarStyle::Default);
    bar->setTranslucent(false);
    ui::bindBarTintColor(bar, "TABBAR");

    const auto menu = ui::ViewController::create<QVLeftMenuViewController>();
    menuController = ui::DrawerController::create(tabBarCtrl, menu);
    const bool pad = ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
    menuController->setMaximumLeftDrawerWidth(pad ? kPadDrawerWidth : kPhoneDrawerWidth);
    // No gesture opens the drawer, so opening it is left to code; every closing gesture works.
    menuController->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureModes::None);
    menuController->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModes::All);

    rootNAVC = RootNAViewController::create(menuController);
    // Each tab has its own navigation stack, so a visible outer bar would add a second one.
    rootNAVC->setNavigationBarHidden(true);
}
