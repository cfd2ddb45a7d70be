#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/net/Promise.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gfx {
struct Rect;
}
namespace ui {
class Label;
class ViewController;
}  // namespace ui
struct KRTBannerContent;
class QVUserInfo;
struct QVUserMoney;
struct QVStatisSettingsFields;

// What the shared folders (core/, net/, ui/) ask of the pages and of the shell, by what they
// need rather than by their classes: the shared folders include neither. The program's
// composition (program/composition) fills every entry before the application launches; an entry
// left empty does nothing (and answers false, nothing, or a refused promise).
struct SharedServices {
    // ---- Links (the base screens, the shell, the store page) ----
    // Opens a link over `from`: its native screen, or the in-app browser.
    std::function<void(const std::shared_ptr<ui::ViewController>& from, const std::string& url)> openLink;
    // Opens the shopping kit's page of an item over `from`.
    std::function<void(const std::string& itemId, const std::shared_ptr<ui::ViewController>& from)> openShopItem;
    // Opens an address as the shopping kit's page that can be shared, over `from`.
    std::function<void(const std::string& url, const std::string& title, const std::string& image,
                       const std::shared_ptr<ui::ViewController>& from)>
        openSharePage;
    // The in-app browser's screen for `address`.
    std::function<std::shared_ptr<ui::ViewController>(const std::string& address)> webScreen;
    // Follows a banner tapped on a base screen over `from`.
    std::function<void(const KRTBannerContent& banner, const std::shared_ptr<ui::ViewController>& from)> openBanner;

    // ---- Looks ----
    // A label whose text colour follows the day/night theme.
    std::function<std::shared_ptr<ui::Label>(const gfx::Rect& frame)> themedLabel;

    // ---- The shell's settings and network state ----
    // True when the user lets the screens turn with the device.
    std::function<bool()> autoRotates;
    // True after a report without any network.
    std::function<bool()> networkLost;
    // Writes the shell's settings into a statistics settings snapshot.
    std::function<void(QVStatisSettingsFields& fields)> readShellSettings;

    // ---- The favourite-sport choice ----
    // The sports of the followed teams (0 basketball, 1 football), one per team.
    std::function<std::vector<long long>()> followedTeamSports;
    // Sends the push service the followed teams' and the choice's tags.
    std::function<void()> updatePushTags;
    // Reports the stored choice to the comment service.
    std::function<void()> reportFavouriteSport;

    // ---- Other applications ----
    // Asks the site for the list of other applications' schemes with `form`; the answer is
    // stored and handed to the current configuration.
    std::function<void(const std::string& url, const fnd::Json& form)> requestOtherAppsList;

    // ---- The account's user-centre calls ----
    // Binds an outside login (user name, platform type, open id, avatar address, union id).
    std::function<fnd::Promise<fnd::Json>(const std::string& userName, const std::string& openType,
                                          const std::string& openId, const std::string& pic,
                                          const std::optional<std::string>& unionid)>
        bindOutsideLogin;
    // Creates the site account with the chosen name.
    std::function<fnd::Promise<fnd::Json>(const std::string& userName)> createSiteAccount;
    // The signed-in user's member record and coin balance, as the user centre answers them.
    std::function<fnd::Promise<fnd::Json>()> fetchMemberRecord;
    std::function<fnd::Promise<fnd::Json>()> fetchCoinBalance;
    // A record read from such an answer; none when the answer is not a dictionary.
    std::function<std::shared_ptr<QVUserInfo>(const fnd::Json& reply)> readMemberRecord;
    std::function<std::shared_ptr<QVUserMoney>(const fnd::Json& reply)> readCoinBalance;
    // The name, phone and title of a member record.
    struct MemberNames {
        std::string username;
        std::string phone;
        std::string title;
    };
    std::function<MemberNames(const QVUserInfo& record)> memberNames;

    static SharedServices& shared();
};
