/*
 * Chooses the window's root after the launch screen and carries the remote start page and protocol
 * over into the stored settings. displayRootViewController looks first for stored teams, then for
 * a stored sport, and brings up a chooser for what is missing or else the tabs. indexByCareThred
 * compares the remote page for the chosen sport with a copy in the user defaults and hands a new
 * value to indexByCareSwitch. indexByHTTPsThread remembers the last protocol in the same store, so
 * that an unchanged remote value does not overwrite the setting again.
 */
#include "app/KRTAdViewController.h"

#include "app/AppDelegate.h"
#include "app/KRTOnlyCaraViewController.h"
#include "app/RootNAViewController.h"
#include "app/PageServices.h"
#include "app/SettingValues.h"
#include "core/SettingsFile.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "core/UnreadableFile.h"
#include "core/YHKeychain.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/core/Window.h"
#include "ui/BaseNAViewController.h"
#include "ui/ScreensByName.h"

namespace {

// With fromType set to the first run, finishing replaces the window's root. The navigation stack
// made here has no screen below this one to pop back to.
std::shared_ptr<ui::ViewController> firstRunSportScreen() {
    const auto sport = ui::ViewController::create<KRTOnlyCaraViewController>();
    sport->fromType = KRTOnlyCaraViewController::kFromFirstRun;
    return BaseNAViewController::create(sport);
}

// The numbers are the section indexes that the sport screen saves, and the texts are looked up as
// keys in index_by_care, so both sides must stay in step. Sport 1, for example, gives 足球.
const char* careSportKey(long long sport) {
    switch (sport) {
        case 0: return "篮球";
        case 1: return "足球";
        case 2: return "全部";
        default: return "";
    }
}

}  // namespace

void KRTAdViewController::displayRootViewController() {
    const auto shell = AppDelegate::shareAppDelegate();
    if (!shell || !shell->window) return;
    const auto& window = shell->window;
    const auto& services = PageServices::shared();
    const std::string& teamsFile = services.favouriteTeamsFile;
    // Teams found in the keychain lead to the tabs whether or not the copy to the file succeeds.
    // After a failed write the keychain entry remains, so the next launch can try again.
    const auto older = YHKeychain::keyChainLoad(teamsFile);
    if (older && older->is_object() && older->contains(services.favouriteTeamsKey)) {
        // The keychain copy goes only once the file holds it.
        if (Common::plistWriteDicToFile(*older, teamsFile)) YHKeychain::keyChainDelete(teamsFile);
        window->setRootViewController(shell->rootNAVC);
        return;
    }
    // The team chooser belongs to the first run: a file that is there but damaged (now kept aside)
    // or cannot be opened now leads to the tabs, and the teams stay as the file holds them.
    const auto file = readStoredDictionary(teamsFile);
    if (file.state == fnd::StoredFileState::setAside || file.state == fnd::StoredFileState::unavailable) {
        window->setRootViewController(shell->rootNAVC);
        return;
    }
    // A file that was read but lacks the teams key is treated like a first run. If the chooser
    // cannot be made, the window keeps its present root.
    if (!file.wasRead() || !file.value.contains(services.favouriteTeamsKey)) {
        // The team chooser, presented on the first run.
        const auto chooser = screenNamed("FocusViewController", {{"firstRun", true}});
        if (!chooser) return;
        chooser->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
        window->setRootViewController(BaseNAViewController::create(chooser));
        return;
    }
    auto& preference = KRTOnlyCara::sharedInstance();
    if (preference.checkoutOnlyCaraSelectStatus()) {
        window->setRootViewController(shell->rootNAVC);
        return;
    }
    // The sport screen reads the stored preference when its view loads, so this call has to come
    // before the screen is installed for a change it makes to show there.
    if (services.followsAnyTeam && services.followsAnyTeam()) preference.autoGetOnlyCaraInfo();
    window->setRootViewController(firstRunSportScreen());
}

void KRTAdViewController::indexByCareThred() {
    const fnd::Json current = AppConfig::sharedManager().index_by_care;
    fnd::log("index_by_care: " + current.dump());
    auto& preference = KRTOnlyCara::sharedInstance();
    // Leaving before the copy is written means that pages received while no sport is chosen do not
    // count as already seen.
    if (!current.is_object() || !preference.checkoutOnlyCaraSelectStatus()) return;
    const std::string sportKey = careSportKey(preference.checkoutOnlyCaraSelected());
    auto& defaults = fnd::UserDefaults::standard();
    // The earlier copy must be read before the new one replaces it, or the comparison below would
    // find no difference.
    const fnd::Json previous = defaults.objectForKey(kIndexByCareCachePath);
    defaults.setObject(current, kIndexByCareCachePath);
    defaults.synchronize();
    const auto currentFor = [&current](const std::string& key) {
        const auto found = current.find(key);
        return found == current.end() ? fnd::Json() : *found;
    };
    if (!previous.is_object()) {
        indexByCareSwitch(currentFor(sportKey));
        return;
    }
    // Suppose the copy holds 篮球 with 新闻, the new object holds 篮球 with 重要, and sport 0 is chosen:
    // the texts differ, the key matches, and indexByCareSwitch stores 3. Changes under the other
    // sports' keys are passed over.
    for (const auto& [key, value] : current.items()) {
        const auto before = previous.find(key);
        const bool same = before != previous.end() && before->is_string() && value.is_string() && *before == value;
        if (same) continue;
        if (key == sportKey) {
            indexByCareSwitch(value);
            return;
        }
    }
}

void KRTAdViewController::indexByCareSwitch(const fnd::Json& name) {
    if (!name.is_string()) return;
    static const std::pair<const char*, int> pages[] = {{"新闻", 1}, {"关注", 2}, {"重要", 3}, {"全部", 4}};
    for (const auto& [page, number] : pages) {
        if (name.get<std::string>() != page) continue;
        // The settings file and the value in memory are set together so that they agree. A text
        // outside the table changes neither.
        SettingsFile::setValue("quorvex", fnd::stringWithFormat("%d", number));
        SettingValues::shared().quorvex = number;
        return;
    }
}

void KRTAdViewController::indexByHTTPsThread() {
    auto& config = AppConfig::sharedManager();
    const std::string protocol = config.protocol;
    if (protocol.empty()) return;
    auto& defaults = fnd::UserDefaults::standard();
    const fnd::Json seen = defaults.objectForKey(kDomainTypeKey);
    // Once a protocol has been seen, the stored https setting decides and replaces the remote
    // value in AppConfig.
    if (seen.is_string() && seen.get<std::string>() == protocol) {
        config.protocol = SettingValues::shared().https != 0 ? "https" : "http";
        return;
    }
    defaults.setObject(protocol, kDomainTypeKey);
    defaults.synchronize();
    // Letter case is ignored here, so "HTTPS" stores "1"; any other protocol stores "0".
    SettingsFile::setValue("https", fnd::asciiLowercased(protocol) == "https" ? "1" : "0");
}
