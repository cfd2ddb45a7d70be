#include "app/AppDelegate.h"

#include "app/ShellScreens.h"
#include "app/QVLeftMenuViewController.h"
#include "app/RootNAViewController.h"
#include "news/NewslistViewController.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/TabBar.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controller/TabBarItem.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "schedule/RootViewController.h"
#include "stats/IntergralRankingVC.h"
#include "ui/BaseNAViewController.h"
#include "video/VideolistViewController.h"

namespace {

constexpr const char* kDiscoveryClassName = "MoreOptionVController";
constexpr double kPadDrawerWidth = 520;
constexpr double kPhoneDrawerWidth = 220;

std::shared_ptr<BaseNAViewController> tabStack(const std::shared_ptr<ui::ViewController>& root, const char* title,
                                               const char* image, const char* selectedImage, long tag) {
    auto stack = BaseNAViewController::create(root);
    auto& images = gfx::ImageLibrary::shared();
    auto item = std::make_shared<ui::TabBarItem>(title, images.imageNamed(image), images.imageNamed(selectedImage));
    item->setTag(tag);
    stack->setTabBarItem(item);
    return stack;
}

std::shared_ptr<ui::ViewController> discoveryRootByClassName() { return shellScreenNamed(kDiscoveryClassName); }

}  // namespace

void AppDelegate::creatSideMenuAndMainViewController() {
    const auto schedule = ui::ViewController::create<RootViewController>();
    schedule->setTitle("直播表");
    const auto video = ui::ViewController::create<VideolistViewController>();
    video->setTitle("视频");
    const auto news = ui::ViewController::create<NewslistViewController>();
    news->setTitle("新闻");
    const auto data = ui::ViewController::create<IntergralRankingVC>();
    data->setTitle("数据");
    navSaishiController = tabStack(schedule, "主页", "bar_quorvex", "bar_quorvexed", 0);
    navVideoController = tabStack(video, "视频", "bar_video", "bar_videoed", 1);
    navNewsController = tabStack(news, "新闻", "bar_news", "bar_newsed", 2);
    navcJiFengBan = tabStack(data, "数据", "bar_shuju", "bar_shujued", 3);
    navMoreController = tabStack(discoveryRootByClassName(), "发现", "bar_faxian", "bar_faxianed", 4);

    tabBarCtrl = ui::TabBarController::create();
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
    menuController->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureModes::None);
    menuController->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModes::All);

    rootNAVC = RootNAViewController::create(menuController);
    rootNAVC->setNavigationBarHidden(true);
}
