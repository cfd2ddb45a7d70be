#include "app/ShellScreens.h"

#include "app/KRTOnlyCaraViewController.h"
#include "follow/FocusViewController.h"
#include "follow/PushSettingVController.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "web/UMSocialLoginViewController.h"

namespace {

template <class T>
void registerShellScreen(ui::ControllerRegistry& registry, const std::string& name, const std::string& superclass) {
    if (!registry.isRegistered(name)) registry.registerClass<T>(name, superclass);
}

void registerShellScreens() {
    auto& registry = ui::ControllerRegistry::shared();
    registerShellScreen<FocusViewController>(registry, "FocusViewController", "SettingBaseViewController");
    registerShellScreen<KRTOnlyCaraViewController>(registry, "KRTOnlyCaraViewController", "BaseViewController");
    registerShellScreen<PushSettingVController>(registry, "PushSettingVController", "SettingBaseViewController");
    registerShellScreen<UMSocialLoginViewController>(registry, "UMSocialLoginViewController",
                                                     "SettingBaseViewController");
}

}  // namespace

std::shared_ptr<ui::ViewController> shellScreenNamed(const std::string& className) {
    registerShellScreens();
    return ui::ControllerRegistry::shared().create(className);
}
