#pragma once

#include "platform/foundation/JsonFwd.h"

#include <functional>
#include <string>

namespace fnd {
struct Error;
}  // namespace fnd

namespace ui {

class Application;

// What a background fetch handed to the program brought.
enum class BackgroundFetchResult { NewData = 0, NoData = 1, Failed = 2 };

// The program's side of the application: lifecycle and hand-over calls. Every operation is
// optional; the application calls the lifecycle ones in any case (the default bodies do
// nothing) and asks responds() where the platform behaves differently for a delegate that
// does not answer (opening URLs, remote notifications, background transfer events).
class ApplicationDelegate {
public:
    enum class Op {
        WillFinishLaunchingWithOptions,
        DidFinishLaunchingWithOptions,
        DidBecomeActive,
        WillResignActive,
        DidEnterBackground,
        WillEnterForeground,
        WillTerminate,
        DidReceiveMemoryWarning,
        OpenURLSourceApplicationAnnotation,
        DidReceiveRemoteNotification,
        DidReceiveRemoteNotificationFetchCompletionHandler,
        DidRegisterForRemoteNotificationsWithDeviceToken,
        DidFailToRegisterForRemoteNotificationsWithError,
        HandleEventsForBackgroundURLSessionCompletionHandler,
        DidReceiveLocalNotification,
    };

    virtual ~ApplicationDelegate() = default;

    // Which optional operations this delegate answers; none by default.
    virtual bool responds(Op) const { return false; }

    virtual bool applicationWillFinishLaunchingWithOptions(Application&, const fnd::Json& /*options*/) { return true; }
    virtual bool applicationDidFinishLaunchingWithOptions(Application&, const fnd::Json& /*options*/) { return true; }
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
    virtual void applicationDidReceiveMemoryWarning(Application&) {}

    // Another program opened `url` in this one; true when it was handled.
    virtual bool applicationOpenURLSourceApplicationAnnotation(Application&, const std::string& /*url*/,
                                                               const std::string& /*sourceApplication*/,
                                                               const fnd::Json& /*annotation*/) {
        return false;
    }

    virtual void applicationDidReceiveRemoteNotification(Application&, const fnd::Json& /*userInfo*/) {}
    virtual void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        Application&, const fnd::Json& /*userInfo*/, std::function<void(BackgroundFetchResult)> completion) {
        if (completion) completion(BackgroundFetchResult::NoData);
    }
    // A local notification came due while the program was in the foreground, or the user
    // tapped one that had arrived while it was not; `userInfo` is the notification's user info.
    virtual void applicationDidReceiveLocalNotification(Application&, const fnd::Json& /*userInfo*/) {}
    // `deviceToken` holds the token's raw bytes.
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&,
                                                                             const std::string& /*deviceToken*/) {}
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application&, const fnd::Error&) {}
    virtual void applicationHandleEventsForBackgroundURLSessionCompletionHandler(
        Application&, const std::string& /*identifier*/, std::function<void()> completion) {
        if (completion) completion();
    }
};

}  // namespace ui
