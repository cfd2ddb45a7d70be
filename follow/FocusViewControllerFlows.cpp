// The chooser's ways out: finish, skip, back (with the save question) and the two dismissing
// variants, and the news-page setting written on finishing.
#include "follow/FocusViewController.h"

#include "ui/ApplicationShell.h"
#include "ui/ScreensByName.h"
#include "app/SettingValues.h"
#include "core/SettingsFile.h"
#include "core/KRTOnlyCara.h"
#include "follow/AttentionTeamManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"

#include <set>

namespace {

// The news page's kind after the chooser: 0 followed teams when teams are saved, else from the
// favourite sport (basketball or all -> 1, football -> 2); none keeps the current value.
std::optional<long long> chooserNewsValue(bool savedTeams, long long favouriteSport) {
    if (savedTeams) return 0;
    if (favouriteSport == 0 || favouriteSport == 2) return 1;
    if (favouriteSport == 1) return 2;
    return std::nullopt;
}

}  // namespace

void FocusViewController::showAlert(long tag, const std::string& title, const std::string& cancel,
                                    const std::string& other) {
    const auto alert = ui::AlertView::create(title, "", sharedAs<ui::AlertViewDelegate>(), cancel, {other});
    alert->setTag(tag);
    alert->show();
}

void FocusViewController::commitChange(bool notify) {
    AttentionTeamManager::sharedManager().attentionTeamChangeEvent();
    if (notify) fnd::NotificationCenter::defaultCenter().post(kChangeFocusTeamNotification);
}

void FocusViewController::restoreSnapshot() {
    auto& store = AttentionTeamManager::sharedManager();
    store.setTeamCustomKey(std::set<std::string>(oldTeamSelectKey_.begin(), oldTeamSelectKey_.end()));
    store.updateAllTeamStateWithKeys();
}

void FocusViewController::openFavouriteSportScreen() {
    KRTOnlyCara::sharedInstance().autoGetOnlyCaraInfo();
    const auto sport = screenNamed("KRTOnlyCaraViewController", {{"firstRun", true}});
    if (const auto navigation = navigationController(); navigation && sport) navigation->pushViewController(sport, true);
}

void FocusViewController::leaveByPop() {
    barToHiddenCustom = false;
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void FocusViewController::btnPresentFinishAction() {
    if (isFirstOpenApp_) {
        if (getFocusTeamNumber() == 0) {
            showAlert(kNoTeamAlertTag, "您一项都没有关注！", "取消", "确定");
            return;
        }
        commitChange(false);
        openFavouriteSportScreen();
        return;
    }
    if (isChange_) commitChange(true);
    writeNewsSetting();
    leaveByPop();
}

void FocusViewController::writeNewsSetting() {
    const bool savedTeams = !AttentionTeamManager::sharedManager().getUserCustomFocusItems().empty();
    auto& values = SettingValues::shared();
    const auto chosen = chooserNewsValue(savedTeams, KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelected());
    if (chosen) values.news = static_cast<std::int32_t>(*chosen);
    // Without a settings file only the process value changes.
    SettingsFile::setValue("news", fnd::stringWithFormat("%d", values.news), SettingsFile::Missing::Skip);
}

void FocusViewController::actionJumpPressed() {
    showAlert(kSkipAlertTag, "确定跳过关注球队？（已选择球队不会保存）", "取消", "确定");
}

void FocusViewController::cancelDidPress() {
    std::string snapshot;
    for (const auto& key : oldTeamSelectKey_) snapshot += (snapshot.empty() ? "" : ", ") + key;
    fnd::log("followed teams on opening: (" + snapshot + ")");
    if (isChange_) {
        showAlert(kSaveAlertTag, "关注球队数据改变了\n是否要保存", "否", "是");
        return;
    }
    barToHiddenCustom = false;
    SettingBaseViewController::cancelDidPress();
}

void FocusViewController::cancelDidDefaultPress() {
    if (isChange_) commitChange(true);
    SettingBaseViewController::cancelDidDefaultPress();
}

void FocusViewController::presentEventHavingFacus() {
    commitChange(false);
    if (const auto shell = ApplicationShell::current()) shell->showRootNavigationController();
}

void FocusViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    const bool confirmed = buttonIndex != alert.cancelButtonIndex();
    switch (alert.tag()) {
    case kNoTeamAlertTag:
        if (confirmed) openFavouriteSportScreen();
        break;
    case kSkipAlertTag:
        if (!confirmed) break;
        // The alert promises that the choice is not kept: put back the selection found on
        // opening, so the rest of the run does not see the skipped teams either.
        restoreSnapshot();
        openFavouriteSportScreen();
        break;
    case kSaveAlertTag:
        if (confirmed) commitChange(true);
        else restoreSnapshot();
        leaveByPop();
        break;
    default:
        break;
    }
}
