/*
 * Ties class names to screen types in the shared controller registry, so that a screen can be made
 * from a string. registerShellScreens goes through a fixed list and skips names the registry
 * already has; shellScreenNamed runs it before asking the registry to create the screen. Repeated
 * calls therefore add nothing new. A further screen needs both its include and a line in the list.
 */
#include "app/ShellScreens.h"

#include "account/QVUserViewController.h"
#include "account/QVContactViewController.h"
#include "account/QVFeedbackChatViewController.h"
#include "account/QVUserMessageDetailViewController.h"
#include "account/UserLoginViewController.h"
#include "app/KRTOnlyCaraViewController.h"
#include "app/MoreOptionVController.h"
#include "app/SettingViewController.h"
#include "coins/QVRewardListViewController.h"
#include "coins/QVTopUpListViewController.h"
#include "coins/UserCoinViewController.h"
#include "coins/GuessBillboardViewController.h"
#include "coins/GuessHomeVController.h"
#include "coins/UserGuessViewController.h"
#include "follow/FocusViewController.h"
#include "follow/PushSettingVController.h"
#include "news/CollectViewController.h"
#include "news/HistoryVideoNewsVC.h"
#include "PictureChannel/PhotoAblumVCtrl.h"
#include "PictureChannel/PictureChannelViewController.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "video/DownViewController.h"
#include "video/KRTTvListViewController.h"
#include "video/MyDownViewController.h"
#include "web/CaiPiaoViewController.h"
#include "web/UMSocialLoginViewController.h"

namespace {

// T appears in no parameter, so each call has to spell it out. The two names are plain text that
// the compiler does not compare with T, so a typing error in them shows up only at run time.
template <class T>
void registerShellScreen(ui::ControllerRegistry& registry, const std::string& name, const std::string& superclass) {
    // The first registration of a name wins: a class registered elsewhere under the same name
    // beforehand stays in place.
    if (!registry.isRegistered(name)) registry.registerClass<T>(name, superclass);
}

}  // namespace

// Can be called any number of times; once the names are in, each line costs one lookup. The list
// uses three superclass names, BaseViewController, SettingBaseViewController and QVViewController,
// and registers none of them itself.
void registerShellScreens() {
    auto& registry = ui::ControllerRegistry::shared();
    registerShellScreen<MoreOptionVController>(registry, "MoreOptionVController", "BaseViewController");
    registerShellScreen<FocusViewController>(registry, "FocusViewController", "SettingBaseViewController");
    registerShellScreen<KRTOnlyCaraViewController>(registry, "KRTOnlyCaraViewController", "BaseViewController");
    registerShellScreen<PushSettingVController>(registry, "PushSettingVController", "SettingBaseViewController");
    registerShellScreen<UMSocialLoginViewController>(registry, "UMSocialLoginViewController",
                                                     "SettingBaseViewController");
    // The name equals what the class's className() returns, and the superclass is the base in its
    // declaration; keep all of them in step when renaming.
    registerShellScreen<SettingViewController>(registry, "SettingViewController", "SettingBaseViewController");
    registerShellScreen<CaiPiaoViewController>(registry, "CaiPiaoViewController", "SettingBaseViewController");
    registerShellScreen<UserLoginViewController>(registry, "UserLoginViewController", "SettingBaseViewController");
    registerShellScreen<QVUserViewController>(registry, "QVUserViewController", "QVViewController");
    registerShellScreen<UserCoinViewController>(registry, "UserCoinViewController", "SettingBaseViewController");
    registerShellScreen<QVRewardListViewController>(registry, "QVRewardListViewController", "QVViewController");
    registerShellScreen<QVTopUpListViewController>(registry, "QVTopUpListViewController", "QVViewController");
    registerShellScreen<UserGuessViewController>(registry, "UserGuessViewController", "SettingBaseViewController");
    registerShellScreen<GuessBillboardViewController>(registry, "GuessBillboardViewController", "BaseViewController");
    registerShellScreen<GuessHomeVController>(registry, "GuessHomeVController", "BaseViewController");
    registerShellScreen<QVUserMessageDetailViewController>(registry, "QVUserMessageDetailViewController",
                                                           "QVViewController");
    registerShellScreen<QVFeedbackChatViewController>(registry, "QVFeedbackChatViewController",
                                                      "SettingBaseViewController");
    registerShellScreen<QVContactViewController>(registry, "QVContactViewController", "SettingBaseViewController");
    registerShellScreen<CollectViewController>(registry, "CollectViewController", "SettingBaseViewController");
    registerShellScreen<HistoryVideoNewsVC>(registry, "HistoryVideoNewsVC", "SettingBaseViewController");
    registerShellScreen<KRTTvListViewController>(registry, "KRTTvListViewController", "SettingBaseViewController");
    registerShellScreen<MyDownViewController>(registry, "MyDownViewController", "SettingBaseViewController");
    registerShellScreen<DownViewController>(registry, "DownViewController", "BaseViewController");
    registerShellScreen<PictureChannelViewController>(registry, "PictureChannelViewController",
                                                      "SettingBaseViewController");
    registerShellScreen<PhotoAblumVCtrl>(registry, "PhotoAblumVCtrl", "BaseViewController");
}

// The name must match a registered string exactly. The result is whatever the registry's create
// returns, so a caller has to allow for a name that gives no screen.
std::shared_ptr<ui::ViewController> shellScreenNamed(const std::string& className) {
    // Has to come before create, which looks the name up in the same registry. This way the order
    // of start-up does not matter to callers.
    registerShellScreens();
    return ui::ControllerRegistry::shared().create(className);
}
