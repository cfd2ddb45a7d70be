// Where screens are registered: every screen that the tabs, the drawer, the discovery tab, the
// settings page, pushes, open-URL routes, the launch path and the pages open by class name.
#include "program/composition/Composition.h"

#include "account/QVContactViewController.h"
#include "account/QVFeedbackChatViewController.h"
#include "account/QVUserMessageDetailViewController.h"
#include "account/QVUserViewController.h"
#include "account/UserLoginViewController.h"
#include "app/KRTOnlyCaraViewController.h"
#include "app/MoreOptionVController.h"
#include "app/SettingViewController.h"
#include "coins/GuessBillboardViewController.h"
#include "coins/GuessHomeVController.h"
#include "coins/QVRewardListViewController.h"
#include "coins/QVTopUpListViewController.h"
#include "coins/UserCoinViewController.h"
#include "coins/UserGuessViewController.h"
#include "follow/FocusViewController.h"
#include "follow/PushSettingVController.h"
#include "forum/KRTBBSViewController.h"
#include "forum/LunTangVController.h"
#include "mall/QVMallViewController.h"
#include "match/QVDetailViewController.h"
#include "news/CollectViewController.h"
#include "news/HistoryVideoNewsVC.h"
#include "news/KRTSpecialViewController.h"
#include "news/NewslistViewController.h"
#include "PictureChannel/PhotoAblumVCtrl.h"
#include "PictureChannel/PictureChannelViewController.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "schedule/RootViewController.h"
#include "stats/IntergralRankingVC.h"
#include "video/DownViewController.h"
#include "video/KRTTvListViewController.h"
#include "video/MyDownViewController.h"
#include "video/VideolistViewController.h"
#include "web/CaiPiaoViewController.h"
#include "web/UMSocialLoginViewController.h"
#include "web/WebViewController.h"

namespace {

// The forum's board list lays its boards out in a vertical flow.
std::shared_ptr<ui::ViewController> forumBoards() {
    // Makes a new layout on each call, so two board lists never share one. The controller is built
    // from a layout, which is why this screen has a function of its own to create it.
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    return KRTBBSViewController::initWithCollectionViewLayout(layout);
}

}  // namespace

// Each entry ties a class to the text it is opened by, followed by the name of another class as
// text. The compiler checks the class between the angle brackets but neither string, so a misspelt
// name still builds and shows only when the screen is asked for. A new screen needs its header
// included above and an entry here.
void registerScreens() {
    // All entries go into this one shared registry. The group headings below tell where a screen
    // is opened from; they do not limit who may open it.
    auto& registry = ui::ControllerRegistry::shared();
    // The five tabs.
    registry.registerClass<RootViewController>("RootViewController", "BaeScrollViewController");
    // "BaeScrollViewController" is spelt the same in every entry that uses it. As the compiler
    // does not compare these strings, a change to one has to be made in the others too.
    registry.registerClass<VideolistViewController>("VideolistViewController", "BaeScrollViewController");
    registry.registerClass<NewslistViewController>("NewslistViewController", "BaeScrollViewController");
    // The text repeats the class's own spelling. Changing the spelling in the string alone would
    // part it from callers that ask for the present name.
    registry.registerClass<IntergralRankingVC>("IntergralRankingVC", "BaeScrollViewController");
    registry.registerClass<MoreOptionVController>("MoreOptionVController", "BaseViewController");
    // Pushes and reminders.
    registry.registerClass<QVDetailViewController>("QVDetailViewController", "BaeScrollViewController");
    // Easy to mix up with QVUserViewController further down: this one is registered for pushes and
    // reminders, that one for the drawer and the settings page.
    registry.registerClass<QVUserMessageDetailViewController>("QVUserMessageDetailViewController",
                                                              "QVViewController");
    // The launch path and the first run.
    registry.registerClass<FocusViewController>("FocusViewController", "SettingBaseViewController");
    registry.registerClass<KRTOnlyCaraViewController>("KRTOnlyCaraViewController", "BaseViewController");
    // The discovery tab.
    registry.registerClass<LunTangVController>("LunTangVController", "BaseViewController");
    registry.registerClass<WebViewController>("WebViewController", "BaseViewController");
    // Passes a function in place of a class between angle brackets. The function is handed over
    // without being called, so no layout or controller is made during registration.
    registry.registerClass("KRTBBSViewController", forumBoards, "UIViewController");
    registry.registerClass<KRTSpecialViewController>("KRTSpecialViewController", "SettingBaseViewController");
    // The only entry that gives "QVPagesViewController" as its second name.
    registry.registerClass<QVMallViewController>("QVMallViewController", "QVPagesViewController");
    registry.registerClass<GuessHomeVController>("GuessHomeVController", "BaseViewController");
    registry.registerClass<PictureChannelViewController>("PictureChannelViewController",
                                                         "SettingBaseViewController");
    registry.registerClass<KRTTvListViewController>("KRTTvListViewController", "SettingBaseViewController");
    // The drawer, the settings page and the screens they lead to.
    registry.registerClass<PushSettingVController>("PushSettingVController", "SettingBaseViewController");
    // From here to the end the second name varies from line to line, so a copied entry needs both
    // its strings looked at, not just the first.
    registry.registerClass<UMSocialLoginViewController>("UMSocialLoginViewController", "SettingBaseViewController");
    registry.registerClass<SettingViewController>("SettingViewController", "SettingBaseViewController");
    registry.registerClass<CaiPiaoViewController>("CaiPiaoViewController", "SettingBaseViewController");
    registry.registerClass<UserLoginViewController>("UserLoginViewController", "SettingBaseViewController");
    registry.registerClass<QVUserViewController>("QVUserViewController", "QVViewController");
    registry.registerClass<UserCoinViewController>("UserCoinViewController", "SettingBaseViewController");
    registry.registerClass<QVRewardListViewController>("QVRewardListViewController", "QVViewController");
    registry.registerClass<QVTopUpListViewController>("QVTopUpListViewController", "QVViewController");
    registry.registerClass<UserGuessViewController>("UserGuessViewController", "SettingBaseViewController");
    // Three screens have "Guess" in their names: this one and UserGuessViewController stand in
    // this group, GuessHomeVController with the discovery tab. Their second names differ as well,
    // so they cannot be swapped for one another.
    registry.registerClass<GuessBillboardViewController>("GuessBillboardViewController", "BaseViewController");
    registry.registerClass<QVFeedbackChatViewController>("QVFeedbackChatViewController",
                                                         "SettingBaseViewController");
    registry.registerClass<QVContactViewController>("QVContactViewController", "SettingBaseViewController");
    registry.registerClass<CollectViewController>("CollectViewController", "SettingBaseViewController");
    registry.registerClass<HistoryVideoNewsVC>("HistoryVideoNewsVC", "SettingBaseViewController");
    registry.registerClass<MyDownViewController>("MyDownViewController", "SettingBaseViewController");
    // Differs from the entry above by the "My" prefix alone. They are two classes with different
    // second names, and dropping the prefix in a string would ask for the other screen.
    registry.registerClass<DownViewController>("DownViewController", "BaseViewController");
    // Here too the text follows the class's spelling letter for letter, and callers have to use
    // that same spelling.
    registry.registerClass<PhotoAblumVCtrl>("PhotoAblumVCtrl", "BaseViewController");
}
