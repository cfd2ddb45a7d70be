#include "app/ShellScreens.h"

#include "account/UserLoginViewController.h"
#include "app/KRTOnlyCaraViewController.h"
#include "app/MoreOptionVController.h"
#include "app/SettingViewController.h"
#include "follow/FocusViewController.h"
#include "follow/PushSettingVController.h"
#include "news/CollectViewController.h"
#include "news/HistoryVideoNewsVC.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "ui/BaseViewController.h"
#include "web/CaiPiaoViewController.h"
#include "web/UMSocialLoginViewController.h"

#include <array>

namespace {

// A screen of a subsystem not built yet: its title over an empty page. The registry gives it
// the class name it was made by.
class ShellPendingScreen : public BaseViewController {
protected:
    ShellPendingScreen() = default;
    friend class ui::ViewController;
};

struct PendingScreen {
    const char* className;
    const char* title;
};

constexpr std::array<PendingScreen, 14> kPendingScreens{{
    {"QVContactViewController", "意见反馈"},
    {"GuessHomeVController", "竞猜"},
    {"QVUserMessageDetailViewController", "消息详情"},
    {"QVUserViewController", "个人中心"},
    {"UserGuessViewController", "我的竞猜"},
    {"UserCoinViewController", "我的金币"},
    {"MyDownViewController", "我的下载"},
    {"CollectViewController", "我的收藏"},
    {"HistoryVideoNewsVC", "观看历史"},
    {"PictureChannelViewController", "图片频道"},
    {"KRTTvListViewController", "电视直播"},
    {"QVRewardListViewController", "打赏列表"},
    {"QVTopUpListViewController", "充值列表"},
    {"QVFeedbackChatViewController", "意见反馈"},
}};

template <class T>
void registerShellScreen(ui::ControllerRegistry& registry, const std::string& name, const std::string& superclass) {
    if (!registry.isRegistered(name)) registry.registerClass<T>(name, superclass);
}

}  // namespace

void registerShellScreens() {
    auto& registry = ui::ControllerRegistry::shared();
    registerShellScreen<MoreOptionVController>(registry, "MoreOptionVController", "BaseViewController");
    registerShellScreen<FocusViewController>(registry, "FocusViewController", "SettingBaseViewController");
    registerShellScreen<KRTOnlyCaraViewController>(registry, "KRTOnlyCaraViewController", "BaseViewController");
    registerShellScreen<PushSettingVController>(registry, "PushSettingVController", "SettingBaseViewController");
    registerShellScreen<UMSocialLoginViewController>(registry, "UMSocialLoginViewController",
                                                     "SettingBaseViewController");
    registerShellScreen<SettingViewController>(registry, "SettingViewController", "SettingBaseViewController");
    registerShellScreen<CaiPiaoViewController>(registry, "CaiPiaoViewController", "SettingBaseViewController");
    registerShellScreen<UserLoginViewController>(registry, "UserLoginViewController", "SettingBaseViewController");
    registerShellScreen<CollectViewController>(registry, "CollectViewController", "SettingBaseViewController");
    registerShellScreen<HistoryVideoNewsVC>(registry, "HistoryVideoNewsVC", "SettingBaseViewController");
    for (const auto& pending : kPendingScreens) {
        if (registry.isRegistered(pending.className)) continue;
        const std::string title = pending.title;
        registry.registerClass(
            pending.className,
            [title] {
                auto screen = ui::ViewController::create<ShellPendingScreen>();
                screen->setTitle(title);
                return std::static_pointer_cast<ui::ViewController>(screen);
            },
            "BaseViewController");
    }
}

std::shared_ptr<ui::ViewController> shellScreenNamed(const std::string& className) {
    registerShellScreens();
    return ui::ControllerRegistry::shared().create(className);
}
