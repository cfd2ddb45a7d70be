#pragma once

#include "app/main/AlertPresenter.h"
#include "app/main/Display.h"
#include "app/main/DeviceProfiles.h"
#include "app/main/Script.h"
#include "platform/foundation/JsonFwd.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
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
class ProgramClock;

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

    // The windows on screen, back to front: the key window and the alert window.
    std::vector<std::shared_ptr<ui::View>> screenRoots() const;
    gfx::Size screenSize() const;
    // The screen drawn at the device's scale (pixels per point).
    gfx::Image drawScreen(double scale) const;

    // Script actions (also used by tests). Each returns an exit status, kDone on success.
    void tap(gfx::Point point);
    int tapText(const std::string& text, std::string& message);
    // Frames until a visible view shows exactly `text` (as tapText finds it), for at most
    // `seconds` of real time.
    int waitForText(const std::string& text, double seconds, std::string& message);
    void drag(gfx::Point from, gfx::Point to, double seconds);
    void longPress(gfx::Point point);
    void typeText(const std::string& text);
    void background(double seconds);
    int screenshot(const std::filesystem::path& path, std::string& message);
    int dump(const std::filesystem::path& path, std::string& message);
    // A remote notification with the JSON payload in the file, delivered while the app runs.
    int push(const std::filesystem::path& path, std::string& message);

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
    std::shared_ptr<ui::Window> touchWindow() const;
    // The first visible view in a window showing exactly `text`, as laid out now.
    std::shared_ptr<ui::View> visibleViewWithText(const std::string& text) const;
    void goBack();
    void noteMilestones();
    std::uint64_t screenSignature() const;
    void drawIfChanged();

    DeviceProfile device_;
    std::shared_ptr<ProgramClock> clock_;
    std::unique_ptr<Display> display_;
    std::shared_ptr<AppDelegate> delegate_;
    AlertPresenter alerts_;
    std::shared_ptr<ui::Touch> pointerTouch_;
    std::weak_ptr<ui::Window> pointerWindow_;
    bool stopRequested_ = false;
    bool terminated_ = false;
    std::uint64_t drawnSignature_ = 0;
    std::chrono::steady_clock::time_point lastDraw_{};
    // Start-up milestones, written to $QUORVEX_STARTUP_LOG when it is set (benchmarks).
    std::optional<std::filesystem::path> startupLog_;
    bool firstFrameNoted_ = false;
    bool tabBarNoted_ = false;
};
