#pragma once

#include "program/Display.h"
#include "program/DeviceProfiles.h"
#include "program/Script.h"
#include "platform/foundation/JsonFwd.h"
#include "platform/ui/alert/OverlayPresenter.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Touch;
class View;
class Window;
}  // namespace ui
class AppDelegate;
namespace svc {
struct LocalNotification;
}  // namespace svc
class ProgramClock;
class SiteRequestLog;

// Exit statuses of the program.
namespace ExitStatus {
inline constexpr int kDone = 0;
inline constexpr int kFailure = 1;
inline constexpr int kBadInput = 2;
// A tap TEXT that found nothing, or a waitfor whose text did not show in time.
inline constexpr int kTextNotFound = 3;
inline constexpr int kCannotWrite = 4;
}  // namespace ExitStatus

// The running program around the application: it launches the application with its delegate
// as the platform does, runs the main loop frame by frame, hands input (from the display or a
// script) to the key window, shows alerts, and draws frames.
class Program : public DisplayInput {
public:
    Program(const DeviceProfile& device, std::shared_ptr<ProgramClock> clock, std::unique_ptr<Display> display);
    ~Program() override;

    // Sets the application's delegate and launches (will/did finish launching, then active).
    void launch();
    // The same, opened by a tap on a push with `payload` (in the launch options, and handed to
    // the delegate's push callback before the application becomes active).
    void launch(const fnd::Json& pushPayload);
    // Runs `commands`, then terminates; the exit status. Messages go to stderr naming `source`.
    int runScript(const std::vector<ScriptCommand>& commands, const std::string& source);
    // Runs until the window closes or stop() is called, then terminates.
    int runUntilClosed();
    // Ends the application's life (will-terminate).
    void terminate();
    // Asks the loop of runUntilClosed to end (safe from a signal handler's flag check).
    void stop() { stopRequested_ = true; }

    // One pass: due work, input, alerts, layout, and a drawing when the screen changed.
    void frame();
    // Frames for `seconds` of real time.
    void pump(double seconds);

    // The windows on screen, back to front: the key window, then the edit menu's, the sheet's
    // and the alert's (the alert and the sheet in the order they were shown).
    std::vector<std::shared_ptr<ui::View>> screenRoots() const;
    gfx::Size screenSize() const;
    // The screen drawn at the device's scale (pixels per point).
    gfx::Image drawScreen(double scale) const;

    // Script actions (also used by tests). Each returns an exit status, kDone on success.
    void tap(gfx::Point point);
    int tapText(const std::string& text, std::string& message);
    // Taps the first visible view whose dump line, without its indentation, starts with `start`,
    // waiting for it as tapText waits for its text.
    int tapView(const std::string& start, std::string& message);
    // Taps the visible view highest on screen showing exactly `text` (a list's first row of a
    // name that several rows show), waiting for it as tapText waits.
    int tapTopmost(const std::string& text, std::string& message);
    // Taps the first visible image view showing the resource picture `name` (an icon button's),
    // inside the first view showing exactly `holderText` that holds one when that is not empty (a
    // row's own play mark), waiting for it as tapText waits for its text.
    int tapImage(const std::string& name, const std::string& holderText, std::string& message);
    // Frames until nothing on screen slides, fades, scrolls or changes screens for a few frames
    // in a row, for at most `seconds`.
    int waitUntilStill(double seconds, std::string& message);
    // Frames until the sample site's request log (QUORVEX_SITE_LOG) holds at least `count`
    // requests whose path holds `path`, for at most `seconds`.
    int waitForSiteRequests(const std::string& path, std::size_t count, double seconds, std::string& message);
    // Frames until a visible view shows exactly `text` (as tapText finds it), for at most
    // `seconds` of real time.
    // Frames until a visible view shows the text (`shown`) or none does, for at most `seconds`.
    int waitForText(const std::string& text, bool shown, double seconds, std::string& message);
    // Frames until at least `count` visible views show exactly `text`, for at most `seconds`.
    int waitForViewCount(const std::string& text, std::size_t count, double seconds, std::string& message);
    // Frames until a line of the view dump, without its indentation, starts with `start`.
    int waitForViewLine(const std::string& start, double seconds, std::string& message);
    // Frames until `done` holds, for at most `seconds` of real time; false when time ran out.
    bool framesUntilScreen(const std::function<bool()>& done, double seconds);
    bool screenShowsText(const std::string& text);
    void drag(gfx::Point from, gfx::Point to, double seconds);
    void longPress(gfx::Point point);
    void typeText(const std::string& text);
    void background(double seconds);
    int screenshot(const std::filesystem::path& path, std::string& message);
    int dump(const std::filesystem::path& path, std::string& message);
    // A remote notification with the JSON payload in the file, delivered while the app runs.
    int push(const std::filesystem::path& path, std::string& message);
    // The user taps the local notification with that identifier, which came due while the app
    // was in the background: the app is opened from it.
    int openNotification(std::uint64_t identifier, std::string& message);
    // The local notifications that came due in the background and were not tapped yet, in order.
    std::vector<std::uint64_t> waitingNotifications() const;

    // DisplayInput.
    void pointerDown(gfx::Point point) override;
    void pointerMove(gfx::Point point) override;
    void pointerUp(gfx::Point point) override;
    void wheel(gfx::Point point, double dx, double dy) override;
    void text(const std::string& utf8) override;
    void key(const std::string& name) override;
    void minimized() override;
    void restored() override;
    void closeRequested() override { stopRequested_ = true; }

private:
    int runCommand(const ScriptCommand& command, std::string& message);
    // The window that gets a touch starting at `point`.
    std::shared_ptr<ui::Window> touchWindowAt(gfx::Point point);
    // The windows a touch can reach: from the top alert or sheet on when one shows, else all.
    std::vector<std::shared_ptr<ui::View>> touchableRoots() const;
    // Finds a view among the windows it is given.
    using ViewFinder = std::function<std::shared_ptr<ui::View>(const std::vector<std::shared_ptr<ui::View>>&)>;
    // The view `find` finds in the frontmost touchable window that has one, as laid out now.
    std::shared_ptr<ui::View> frontmostVisibleView(const ViewFinder& find) const;
    // The first visible view showing exactly `text` in the frontmost touchable window that has one.
    std::shared_ptr<ui::View> visibleViewWithText(const std::string& text) const;
    // Taps the centre of `view` once a touch would reach it (at most 10 s), `find` telling the view
    // anew each frame (a list reloaded makes it again).
    // Taps the view `findIn` finds in the frontmost window that has one, once it shows (at most
    // 10 s); `missing` is the message when it never does.
    int tapFound(const ViewFinder& findIn, const std::string& missing, std::string& message);
    void tapWhenReachable(std::shared_ptr<ui::View> view, const std::function<std::shared_ptr<ui::View>()>& find);
    // Whether a touch at `point` now would reach `view` (touches taken, nothing else on top).
    bool touchWouldReach(const ui::View& view, gfx::Point point);
    // Whether any layer on screen runs an animation.
    bool screenAnimating() const;
    // A screen's loading cover (the touch blocker under its spinner) takes a touch at `point`.
    bool loadingCoverAt(gfx::Point point);
    // Whether something under the point slides (a finger waits for it to come to rest).
    bool slidingAt(gfx::Point point);
    // Whether a push, pop, presentation or dismissal runs; script touches wait for it to end
    // (at most 10 s), as a finger does: the device takes no touches meanwhile.
    bool screenChanging() const;
    void settleScreenChange();
    // Frames until `done` answers true, for at most `seconds` of real time.
    void framesUntil(const std::function<bool()>& done, double seconds);
    void goBack();
    // A local notification came due: the app receives it in the foreground; in the background it
    // waits for a tap.
    void localNotificationDue(const svc::LocalNotification& notification);
    // Alerts, layout and a drawing when the screen changed, without running due work.
    void showFrame();
    void noteMilestones();
    std::uint64_t screenSignature() const;
    void drawIfChanged();

    DeviceProfile device_;
    std::shared_ptr<ProgramClock> clock_;
    std::unique_ptr<Display> display_;
    std::shared_ptr<AppDelegate> delegate_;
    ui::OverlayPresenter overlays_;
    std::vector<svc::LocalNotification> waitingNotifications_;
    std::shared_ptr<ui::Touch> pointerTouch_;
    std::weak_ptr<ui::Window> pointerWindow_;
    std::unique_ptr<SiteRequestLog> siteLog_;
    // Texts of the toasts that appeared since the script's last action: a main thread held up
    // on a loaded machine can show a toast and take it away again between two frames.
    std::vector<std::string> toastsSinceAction_;
    bool stopRequested_ = false;
    bool terminated_ = false;
    std::uint64_t drawnSignature_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
    // Start-up milestones, written to $QUORVEX_STARTUP_LOG when it is set (benchmarks).
    std::optional<std::filesystem::path> startupLog_;
    bool firstFrameNoted_ = false;
    bool tabBarNoted_ = false;
};
