#pragma once

#include "platform/foundation/JsonFwd.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}
class AppConfig;

// What the shell asks of the pages' services, by what it needs rather than by their classes: the
// shell (app/) includes no page folder. The program's composition (program/composition) fills
// every entry before the application launches; an entry left empty does nothing (and answers
// false or nothing). Screens are not here: the shell opens them by name (ui/ScreensByName.h).
struct PageServices {
    // ---- Start-up ----
    // Registers the outside kits the pages use (the TV player and the shopping trade kits).
    std::function<void()> registerKits;
    // True when the user keeps pushes switched on.
    std::function<bool()> pushSwitchedOn;

    // ---- Remote configuration ----
    // Reads the "play_config" list into the configuration's play configurations.
    std::function<void(const fnd::Json& list, AppConfig& config)> readPlayConfigs;
    // The first configuration of the process came with play configurations.
    std::function<void()> playConfigsArrived;

    // ---- Network ----
    // Only mobile data is left and downloads over it are switched off: the downloads stop and wait.
    std::function<void()> holdDownloadsOnMobileData;

    // ---- Links from other applications ----
    // The return of a sign-in, shopping or share application (by the sign-in in progress).
    std::function<bool(const std::string& url)> handleOpenURL;
    // The share service's handling of a returned address.
    std::function<bool(const std::string& url)> handleShareURL;

    // ---- Routes ----
    // True when the router shows the link as a native forum or mall page (a pushed link of that
    // kind opens through the router whatever its web-view type).
    std::function<bool(const std::string& url)> isForumOrMallPage;
    // Opens an address as the shopping kit's page titled `title` over `from`.
    std::function<void(const std::string& url, const std::shared_ptr<ui::ViewController>& from,
                       const std::string& title)>
        openShopPage;
    // The reminder of that event came due or was opened: it is forgotten.
    std::function<void(const std::string& eventId)> removeReminder;
    // The reminder settings changed: every reminder is set again.
    std::function<void()> rescheduleReminders;

    // ---- Message centre ----
    // A pushed notice or message joins the unread ones.
    std::function<void(const fnd::Json& message)> takeInPushedMessage;
    std::function<bool()> hasUnreadMessages;
    // Posted when the unread messages change.
    std::string messagesChangedNotification;

    // ---- Drawer and settings ----
    std::function<void(const std::shared_ptr<ui::ViewController>& from)> openMyOrders;
    // Opens the feedback conversation once its first request answered.
    std::function<void(const std::shared_ptr<ui::ViewController>& from)> openFeedback;
    // Empties the reading history (the settings page's cache clearing).
    std::function<void()> clearReadingHistory;

    // ---- First run ----
    // The favourite teams' file and the key of its team list (an older version kept them in
    // the keychain under the same name).
    std::string favouriteTeamsFile;
    std::string favouriteTeamsKey;
    // True when any team is followed.
    std::function<bool()> followsAnyTeam;

    static PageServices& shared();
};
