/*
 * Models the running program: its lifecycle state, status bar, URL opening and the events passed
 * to a weakly held delegate. The lifecycle drivers check the current state, then tell the delegate
 * first and post the matching notification second. Launch must come first, and after terminate()
 * the drivers that move the state refuse to act. Whether the state changes before or after the
 * callbacks differs by driver and decides what applicationState() tells them. Optional delegate
 * methods are called only after responds() confirms them.
 */
#include "platform/ui/app/Application.h"

#include "platform/foundation/net/BackgroundDownloadSession.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/core/Window.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

using Op = ApplicationDelegate::Op;

const std::set<std::string>& systemSchemes() {
    static const std::set<std::string> schemes{"http", "https", "mailto", "tel", "sms", "itms", "itms-apps"};
    return schemes;
}

// The URL's scheme in lower case, or "" when the text does not start with a valid one.
std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return fnd::asciiLowercased(url.substr(0, colon));
}

}  // namespace

Application::Application() = default;

Application& Application::sharedApplication() {
    // The initializer runs once, so the hook is installed once, on first use. The object is never
    // deleted and stays usable during static destruction.
    static Application* const application = [] {
        // A background download that ends while the application is in the background hands
        // its events to the application delegate first.
        fnd::BackgroundDownloadSession::setBackgroundEventsHook(
            [](const std::string& identifier, std::function<void()> completion) {
                auto& app = Application::sharedApplication();
                // False means the events were not taken; the completion is then neither called nor
                // passed on here.
                if (app.applicationState() != ApplicationState::Background) return false;
                app.handleEventsForBackgroundURLSession(identifier, std::move(completion));
                return true;
            });
        return new Application();
    }();
    return *application;
}

std::shared_ptr<Window> Application::keyWindow() const { return Window::keyWindow(); }

bool Application::canOpenURL(const std::string& url) const {
    const std::string scheme = schemeOf(url);
    if (scheme.empty()) return false;
    return systemSchemes().count(scheme) > 0 || schemes_.count(scheme) > 0;
}

bool Application::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    // Opening only records the URL; a refused one is not recorded.
    openedURLs_.push_back(url);
    return true;
}

void Application::registerURLSchemeForTesting(const std::string& scheme) { schemes_.insert(fnd::asciiLowercased(scheme)); }

void Application::unregisterURLSchemeForTesting(const std::string& scheme) { schemes_.erase(fnd::asciiLowercased(scheme)); }

void Application::setStatusBarHidden(bool hidden, StatusBarAnimation animation) {
    statusBarHidden_ = hidden;
    lastStatusBarAnimation_ = animation;
}

void Application::setStatusBarHidden(bool hidden, bool animated) {
    setStatusBarHidden(hidden, animated ? StatusBarAnimation::Fade : StatusBarAnimation::None);
}

gfx::Rect Application::statusBarFrame() const {
    if (statusBarHidden_) return {};
    constexpr double kHeight = 20;
    const gfx::Size screen = Screen::mainScreen().bounds().size;
    // The bounds are used unrotated: for a 320 by 480 screen portrait gives 320 by 20 and
    // landscape gives 20 by 480.
    if (isLandscape(statusBarOrientation_)) return {0, 0, kHeight, screen.height};
    return {0, 0, screen.width, kHeight};
}

void Application::setStatusBarOrientation(InterfaceOrientation orientation) {
    // Setting the current orientation again posts nothing.
    if (orientation == statusBarOrientation_) return;
    const auto old = statusBarOrientation_;
    // The will-change notification carries the new orientation while the getter still returns the
    // old; the did-change one carries the old while the getter returns the new.
    post(kApplicationWillChangeStatusBarOrientationNotification,
         fnd::Json{{kApplicationStatusBarOrientationUserInfoKey, static_cast<int>(orientation)}});
    statusBarOrientation_ = orientation;
    post(kApplicationDidChangeStatusBarOrientationNotification,
         fnd::Json{{kApplicationStatusBarOrientationUserInfoKey, static_cast<int>(old)}});
}

void Application::endIgnoringInteractionEvents() {
    // Stops at zero, so a surplus end call does not cancel a later begin.
    if (ignoringInteraction_ > 0) --ignoringInteraction_;
}

bool Application::launch() { return launch(fnd::Json()); }

bool Application::launch(const fnd::Json& launchOptions) {
    if (launched_) return false;
    // Set before the delegate is called, so a launch() made from within a callback returns false.
    launched_ = true;
    state_ = ApplicationState::Inactive;
    // Anything but an object, such as the null passed by launch(), becomes an empty object, so the
    // delegate gets an object and the lookup below works.
    const fnd::Json options = launchOptions.is_object() ? launchOptions : fnd::Json::object();
    if (auto d = delegate()) {
        d->applicationWillFinishLaunchingWithOptions(*this, options);
        d->applicationDidFinishLaunchingWithOptions(*this, options);
    }
    // Observers get null rather than an empty object when there are no options.
    post(kApplicationDidFinishLaunchingNotification, options.empty() ? fnd::Json() : options);
    // Opened by a tap on a push: a delegate with the fetch-completion form also receives the
    // push, before it becomes active.
    const auto push = options.find(kApplicationLaunchOptionsRemoteNotificationKey);
    if (push != options.end() && push->is_object()) {
        // The delegate is fetched again, as the callbacks and observers above may have replaced or
        // released it. Nobody waits for the fetch result here, so it is dropped.
        if (auto d = delegate(); d && d->responds(Op::DidReceiveRemoteNotificationFetchCompletionHandler)) {
            d->applicationDidReceiveRemoteNotificationFetchCompletionHandler(*this, *push, [](BackgroundFetchResult) {});
        }
    }
    return becomeActive();
}

bool Application::resignActive() {
    if (!launched_ || terminated_ || state_ != ApplicationState::Active) return false;
    // The state still reads active while the delegate and the observers hear of it.
    if (auto d = delegate()) d->applicationWillResignActive(*this);
    post(kApplicationWillResignActiveNotification);
    state_ = ApplicationState::Inactive;
    return true;
}

bool Application::becomeActive() {
    if (!launched_ || terminated_ || state_ != ApplicationState::Inactive) return false;
    // Set before the callbacks, so the delegate and observers already read active, unlike in
    // resignActive().
    state_ = ApplicationState::Active;
    if (auto d = delegate()) d->applicationDidBecomeActive(*this);
    post(kApplicationDidBecomeActiveNotification);
    return true;
}

bool Application::enterBackground() {
    if (!launched_ || terminated_ || state_ == ApplicationState::Background) return false;
    // An active program resigns first, so the delegate hears will-resign-active before
    // did-enter-background. The state then already reads background in the latter.
    if (state_ == ApplicationState::Active) resignActive();
    state_ = ApplicationState::Background;
    if (auto d = delegate()) d->applicationDidEnterBackground(*this);
    post(kApplicationDidEnterBackgroundNotification);
    // As the platform does: what the app set in its defaults is saved before it may be ended, not
    // a moment later by the main loop that may not run again. The cookies likewise.
    fnd::UserDefaults::standard().synchronize();
    fnd::CookieStore::shared().synchronize();
    return true;
}

bool Application::enterForeground() {
    if (!launched_ || terminated_ || state_ != ApplicationState::Background) return false;
    // The state still reads background while the delegate and the observers hear of it.
    if (auto d = delegate()) d->applicationWillEnterForeground(*this);
    post(kApplicationWillEnterForegroundNotification);
    // becomeActive() accepts only the inactive state, so this step cannot be left out.
    state_ = ApplicationState::Inactive;
    return becomeActive();
}

bool Application::terminate() {
    if (!launched_ || terminated_) return false;
    // Brings the delegate the usual background callbacks first, passing through resignation if the
    // program is active.
    if (state_ != ApplicationState::Background) enterBackground();
    if (auto d = delegate()) d->applicationWillTerminate(*this);
    post(kApplicationWillTerminateNotification);
    // Saved again although enterBackground() has done so, because the will-terminate handlers may
    // have changed defaults or cookies since.
    fnd::UserDefaults::standard().synchronize();
    fnd::CookieStore::shared().synchronize();
    // Set last, so the program does not yet count as ended during the callbacks above.
    terminated_ = true;
    return true;
}

// Has no launch or state check, unlike the lifecycle drivers.
void Application::receiveMemoryWarning() {
    if (auto d = delegate()) d->applicationDidReceiveMemoryWarning(*this);
    post(kApplicationDidReceiveMemoryWarningNotification);
}

bool Application::openURLFromSourceApplication(const std::string& url, const std::string& sourceApplication) {
    return openURLFromSourceApplication(url, sourceApplication, fnd::Json());
}

bool Application::openURLFromSourceApplication(const std::string& url, const std::string& sourceApplication,
                                               const fnd::Json& annotation) {
    if (!launched_ || terminated_) return false;
    // Coming back from the background, the URL arrives between will-enter-foreground and
    // did-become-active.
    const bool wasInBackground = state_ == ApplicationState::Background;
    // The steps of enterForeground() are repeated here because that method would activate the
    // program before the URL is delivered.
    if (wasInBackground) {
        if (auto d = delegate()) d->applicationWillEnterForeground(*this);
        post(kApplicationWillEnterForegroundNotification);
        state_ = ApplicationState::Inactive;
    }
    // Stays false when there is no delegate or it does not implement the method.
    bool handled = false;
    auto d = delegate();
    if (d && d->responds(Op::OpenURLSourceApplicationAnnotation)) {
        handled = d->applicationOpenURLSourceApplicationAnnotation(*this, url, sourceApplication, annotation);
    }
    // Only a return from the background activates the program; one that was inactive before the
    // URL stays inactive.
    if (wasInBackground) becomeActive();
    return handled;
}

void Application::receiveLocalNotification(const fnd::Json& userInfo) {
    // Delivers without touching the state, in contrast to openLocalNotification().
    if (!launched_ || terminated_) return;
    if (auto d = delegate()) d->applicationDidReceiveLocalNotification(*this, userInfo);
}

bool Application::openLocalNotification(const fnd::Json& userInfo) {
    if (!launched_ || terminated_) return false;
    // Each starting state leads to inactive before delivery: background by way of
    // will-enter-foreground, active by resigning, and inactive as it is. The becomeActive() call
    // after delivery depends on that.
    if (state_ == ApplicationState::Background) {
        if (auto d = delegate()) d->applicationWillEnterForeground(*this);
        post(kApplicationWillEnterForegroundNotification);
        state_ = ApplicationState::Inactive;
    } else if (state_ == ApplicationState::Active) {
        resignActive();
    }
    if (auto d = delegate()) d->applicationDidReceiveLocalNotification(*this, userInfo);
    becomeActive();
    return true;
}

// Prefers the fetch-completion form and calls only one of the two. With the plain form, or with no
// delegate, `fetchResult` is never called, so a caller must not wait for it.
void Application::receiveRemoteNotification(const fnd::Json& userInfo,
                                            std::function<void(BackgroundFetchResult)> fetchResult) {
    auto d = delegate();
    if (!d) return;
    if (d->responds(Op::DidReceiveRemoteNotificationFetchCompletionHandler)) {
        // An empty function is replaced by one that does nothing, so the delegate can call its
        // completion without testing it.
        auto completion = fetchResult ? std::move(fetchResult) : [](BackgroundFetchResult) {};
        d->applicationDidReceiveRemoteNotificationFetchCompletionHandler(*this, userInfo, std::move(completion));
    } else if (d->responds(Op::DidReceiveRemoteNotification)) {
        d->applicationDidReceiveRemoteNotification(*this, userInfo);
    }
}

void Application::registerDeviceToken(const std::string& deviceToken) {
    // Without a delegate that implements the method the token is dropped; it is not kept for a
    // later delegate.
    auto d = delegate();
    if (d && d->responds(Op::DidRegisterForRemoteNotificationsWithDeviceToken)) {
        d->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*this, deviceToken);
    }
}

void Application::failToRegisterForRemoteNotifications(const fnd::Error& error) {
    auto d = delegate();
    if (d && d->responds(Op::DidFailToRegisterForRemoteNotificationsWithError)) {
        d->applicationDidFailToRegisterForRemoteNotificationsWithError(*this, error);
    }
}

// Passes the completion to a delegate that handles these events, which then has to call it.
// Otherwise it is called at once, so the session is not left waiting.
void Application::handleEventsForBackgroundURLSession(const std::string& identifier,
                                                      std::function<void()> completion) {
    auto d = delegate();
    if (d && d->responds(Op::HandleEventsForBackgroundURLSessionCompletionHandler)) {
        d->applicationHandleEventsForBackgroundURLSessionCompletionHandler(*this, identifier, std::move(completion));
    } else if (completion) {
        completion();
    }
}

void Application::post(const char* name) { post(name, fnd::Json()); }

void Application::post(const char* name, const fnd::Json& userInfo) {
    // Sends the application as the notification's sender.
    fnd::NotificationCenter::defaultCenter().post(name, this, userInfo);
}

// Assigns a fresh object in place, so references from sharedApplication() stay valid. The
// delegate, registered schemes and opened URLs are cleared too, while the background events hook
// stays installed.
void Application::resetForTesting() { *this = Application(); }

}  // namespace ui
