#include "program/Program.h"
#include "platform/kits/PushService.h"

#include "app/AppDelegate.h"
#include "program/ProgramClock.h"
#include "program/composition/Composition.h"
#include "program/PushPayload.h"
#include "program/SiteRequestLog.h"
#include "program/ViewDump.h"
#include "program/ViewMotion.h"
#include "core/OverlayTags.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/CurlLibrary.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Image.h"
#include "platform/services/LocalNotifications.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <utility>

namespace {

volatile std::sig_atomic_t signalledStop = 0;

// Commands that act on the screen, as against those that wait for it or record it.
bool isAction(ScriptCommandKind kind) {
    switch (kind) {
        case ScriptCommandKind::Wait:
        case ScriptCommandKind::WaitFor:
        case ScriptCommandKind::WaitGone:
        case ScriptCommandKind::WaitCount:
        case ScriptCommandKind::WaitView:
        case ScriptCommandKind::WaitStill:
        case ScriptCommandKind::WaitLog:
        case ScriptCommandKind::Screenshot:
        case ScriptCommandKind::Dump:
            return false;
        default:
            return true;
    }
}

void onStopSignal(int) { signalledStop = 1; }

constexpr double kFrameSeconds = 1.0 / 60;
// How long a scripted touch waits for a screen change to end (and `tap TEXT` for its view to take it).
constexpr double kTapSettleSeconds = 10;
// The most a quiet screen goes without a fresh drawing (pictures drawn in place change
// nothing the signature sees).
constexpr double kQuietRedrawSeconds = 1.0;

std::uint64_t mixSignature(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    return hash;
}

std::uint64_t mixSignature(std::uint64_t hash, double value) {
    return mixSignature(hash, static_cast<std::uint64_t>(static_cast<long long>(value * 8)));
}

gfx::Point rectCentre(const gfx::Rect& rect) {
    return {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
}

// The deepest navigation stack on screen under `controller` that can pop: a stack's top screen
// is looked into before the stack itself; other containers by their children on screen.
std::shared_ptr<ui::NavigationController> poppableNavigation(const std::shared_ptr<ui::ViewController>& controller) {
    const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller);
    if (navigation) {
        if (const auto inner = poppableNavigation(navigation->topViewController())) return inner;
        return navigation->viewControllers().size() > 1 ? navigation : nullptr;
    }
    if (!controller) return nullptr;
    const auto& children = controller->childViewControllers();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->isViewLoaded() || !onScreen(*(*child)->view())) continue;
        if (auto found = poppableNavigation(*child)) return found;
    }
    return nullptr;
}

double wallTimeNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The resident set size of this process (0 when /proc cannot tell).
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

}  // namespace

Program::Program(const DeviceProfile& device, std::shared_ptr<ProgramClock> clock, std::unique_ptr<Display> display)
    : device_(device), clock_(std::move(clock)), display_(std::move(display)), overlays_(device.screen.points) {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    if (const char* log = std::getenv("QUORVEX_STARTUP_LOG"); log && *log) startupLog_ = log;
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, ui::Toast::kDidShowNotification, [this](const fnd::Notification& shown) {
            toastsSinceAction_.push_back(shown.userInfo.value("text", std::string()));
        });
}

Program::~Program() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    svc::LocalNotifications::shared().setReceiver(nullptr);
}

void Program::launch() { launch(fnd::Json()); }

void Program::launch(const fnd::Json& pushPayload) {
    // The screens by name and the pages' services, before the first screen.
    composeApplication();
    delegate_ = AppDelegate::create();
    svc::LocalNotifications::shared().setReceiver(
        [this](const svc::LocalNotification& notification) { localNotificationDue(notification); });
    ui::Application& application = ui::Application::sharedApplication();
    application.setDelegate(delegate_);
    fnd::Json options = fnd::Json::object();
    if (pushPayload.is_object()) options[ui::kApplicationLaunchOptionsRemoteNotificationKey] = pushPayload;
    application.launch(options);
    // The launch screen shows as launching left it; the work launching queued runs after it is up.
    showFrame();
    // Now the network library loads on a worker, unless a transfer of the launch has begun loading
    // it already. Loading a library holds the loader's lock, which every new thread takes for its
    // thread-local storage: begun at the start, the load held up the launch's first threads.
    fnd::startLoadingCurlLibrary();
    frame();
}

void Program::terminate() {
    if (terminated_) return;
    terminated_ = true;
    ui::Application::sharedApplication().terminate();
    fnd::RunLoop::main().runUntilIdle();
}

int Program::runUntilClosed() {
    while (!stopRequested_ && !signalledStop) pump(0.25);
    terminate();
    return ExitStatus::kDone;
}

int Program::runScript(const std::vector<ScriptCommand>& commands, const std::string& source) {
    for (const auto& command : commands) {
        if (command.kind == ScriptCommandKind::Quit) break;
        std::string message;
        if (isAction(command.kind)) toastsSinceAction_.clear();
        const int status = runCommand(command, message);
        if (status != ExitStatus::kDone) {
            std::cerr << "quorvex: script " << source << " line " << command.line << ": " << message << "\n";
            // What the screen showed, so that a failed run tells why without being run again.
            std::cerr << "quorvex: the screen then:\n" << dumpVisibleViews(screenRoots(), screenSize());
            terminate();
            return status;
        }
        if (stopRequested_ || signalledStop) {
            std::cerr << "quorvex: script " << source << " stopped at line " << command.line << "\n";
            terminate();
            return ExitStatus::kFailure;
        }
        frame();
    }
    terminate();
    return ExitStatus::kDone;
}

int Program::runCommand(const ScriptCommand& command, std::string& message) {
    const auto& n = command.numbers;
    switch (command.kind) {
        case ScriptCommandKind::Wait:
            pump(n[0]);
            return ExitStatus::kDone;
        case ScriptCommandKind::WaitFor:
        case ScriptCommandKind::WaitGone:
            return waitForText(command.text, command.kind == ScriptCommandKind::WaitFor, n[0], message);
        case ScriptCommandKind::WaitCount:
            return waitForViewCount(command.text, static_cast<std::size_t>(n[0]), n[1], message);
        case ScriptCommandKind::WaitView:
            return waitForViewLine(command.text, n[0], message);
        case ScriptCommandKind::WaitStill:
            return waitUntilStill(n[0], message);
        case ScriptCommandKind::WaitLog:
            return waitForSiteRequests(command.text, static_cast<std::size_t>(n[0]), n[1], message);
        case ScriptCommandKind::TapTopmost:
            return tapTopmost(command.text, message);
        case ScriptCommandKind::TapView:
            return tapView(command.text, message);
        case ScriptCommandKind::TapImage:
            return tapImage(command.text, command.holder, message);
        case ScriptCommandKind::TapPoint:
            tap({n[0], n[1]});
            return ExitStatus::kDone;
        case ScriptCommandKind::TapText:
            return tapText(command.text, message);
        case ScriptCommandKind::Drag:
            drag({n[0], n[1]}, {n[2], n[3]}, n[4]);
            return ExitStatus::kDone;
        case ScriptCommandKind::LongPress:
            longPress({n[0], n[1]});
            return ExitStatus::kDone;
        case ScriptCommandKind::Type:
            typeText(command.text);
            return ExitStatus::kDone;
        case ScriptCommandKind::Key:
            key(command.text);
            return ExitStatus::kDone;
        case ScriptCommandKind::Background:
            background(n[0]);
            return ExitStatus::kDone;
        case ScriptCommandKind::Screenshot:
            return screenshot(command.text, message);
        case ScriptCommandKind::Dump:
            return dump(command.text, message);
        case ScriptCommandKind::Push:
            return push(command.text, message);
        case ScriptCommandKind::Notification:
            return openNotification(static_cast<std::uint64_t>(n[0]), message);
        case ScriptCommandKind::Quit:
            return ExitStatus::kDone;
    }
    return ExitStatus::kDone;
}

// ---- Frames ----

void Program::frame() {
    fnd::RunLoop& loop = fnd::RunLoop::main();
    loop.runUntilIdle();
    if (display_) {
        display_->pollEvents(*this);
        loop.runUntilIdle();
    }
    showFrame();
}

void Program::showFrame() {
    overlays_.update();
    for (const auto& root : screenRoots()) root->layoutIfNeeded();
    if (display_ || (startupLog_ && !tabBarNoted_)) drawIfChanged();
    noteMilestones();
}

void Program::pump(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, seconds));
    do {
        frame();
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        fnd::RunLoop::main().runUntil([] { return false; }, std::min(left, kFrameSeconds));
    } while (!stopRequested_ && !signalledStop);
}

std::vector<std::shared_ptr<ui::View>> Program::screenRoots() const {
    std::vector<std::shared_ptr<ui::View>> roots;
    if (auto key = ui::Window::keyWindow()) roots.push_back(std::move(key));
    for (auto& overlay : overlays_.windows()) roots.push_back(std::move(overlay));
    return roots;
}

std::vector<std::shared_ptr<ui::View>> Program::touchableRoots() const {
    auto roots = screenRoots();
    if (const auto modal = overlays_.modalWindow()) {
        const auto at = std::find(roots.begin(), roots.end(), modal);
        roots.erase(roots.begin(), at);
    }
    return roots;
}

gfx::Size Program::screenSize() const { return device_.screen.points; }

gfx::Image Program::drawScreen(double scale) const {
    gfx::DrawingContext context(screenSize(), scale, true);
    if (!context.isValid()) return {};
    context.setFillColor(gfx::Color::black());
    context.fillRect({{0, 0}, screenSize()});
    for (const auto& root : screenRoots()) ui::renderView(*root, context);
    return std::move(context).takeImage();
}

std::uint64_t Program::screenSignature() const {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const auto& root : screenRoots()) {
        forEachView(root, [&](const ui::View& view) {
            hash = mixSignature(hash, reinterpret_cast<std::uintptr_t>(&view));
            const gfx::Rect frame = view.frame();
            const gfx::Rect bounds = view.bounds();
            for (const double value : {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height,
                                       bounds.origin.x, bounds.origin.y, view.alpha()}) {
                hash = mixSignature(hash, value);
            }
            hash = mixSignature(hash, static_cast<std::uint64_t>(view.isHidden()) | (view.needsDisplay() ? 2u : 0u));
            if (const auto text = shownText(view)) hash = mixSignature(hash, std::hash<std::string>{}(*text));
            if (const auto* image = dynamic_cast<const ui::ImageView*>(&view)) {
                hash = mixSignature(hash, reinterpret_cast<std::uintptr_t>(image->image().pixels().data()));
            }
        });
    }
    // Running animations change the picture every frame.
    if (screenAnimating()) hash = mixSignature(hash, static_cast<std::uint64_t>(clock_->uptime() * 1000));
    return hash;
}

void Program::drawIfChanged() {
    if (!ui::Window::keyWindow()) return;
    const std::uint64_t signature = screenSignature();
    const auto now = std::chrono::steady_clock::now();
    const bool quietTooLong = std::chrono::duration<double>(now - lastDraw_).count() > kQuietRedrawSeconds;
    if (signature == drawnSignature_ && !quietTooLong) return;
    const gfx::Image picture = drawScreen(display_ ? display_->scale() : 1);
    if (display_) display_->present(picture);
    for (const auto& root : screenRoots()) {
        forEachView(root, [](const ui::View& view) { const_cast<ui::View&>(view).clearNeedsDisplay(); });
    }
    drawnSignature_ = screenSignature();
    lastDraw_ = now;
    if (!firstFrameNoted_ && startupLog_) {
        firstFrameNoted_ = true;
        std::ofstream(*startupLog_, std::ios::app) << "first-frame " << std::fixed << wallTimeNow() << "\n";
    }
}

void Program::noteMilestones() {
    if (!startupLog_ || tabBarNoted_ || !firstFrameNoted_) return;
    for (const auto& root : screenRoots()) {
        bool found = false;
        forEachView(root, [&found](const ui::View& view) {
            found = found || (view.className() == "UITabBar" && onScreen(view));
        });
        if (!found) continue;
        tabBarNoted_ = true;
        std::ofstream(*startupLog_, std::ios::app)
            << "tab-bar " << std::fixed << wallTimeNow() << " rss-kb " << residentKilobytes() << "\n";
        return;
    }
}

namespace {

// Whether a touch that hit `hit` is one on `target`: the target or a part of it, or a control holding it
// (a button's title) with only views that take no touches between them.
bool touchLandsOn(const ui::View& target, const ui::View& hit) {
    if (&hit == &target || hit.isDescendantOfView(&target)) return true;
    if (target.isUserInteractionEnabled()) return false;
    for (auto view = target.superview(); view; view = view->superview()) {
        if (view.get() == &hit) return true;
        if (view->isUserInteractionEnabled()) return false;
    }
    return false;
}

// Whether a screen change runs under `controller`: a navigation push or pop, a presentation or a
// dismissal. The device takes no touches meanwhile.
bool transitionRuns(const std::shared_ptr<ui::ViewController>& controller) {
    if (!controller) return false;
    if (controller->isBeingPresented() || controller->isBeingDismissed()) return true;
    const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller);
    if (navigation && navigation->isTransitioning()) return true;
    for (const auto& child : controller->childViewControllers()) {
        if (transitionRuns(child)) return true;
    }
    return transitionRuns(controller->presentedViewController());
}

}  // namespace

// ---- Actions ----

std::shared_ptr<ui::Window> Program::touchWindowAt(gfx::Point point) {
    if (auto overlay = overlays_.windowForTouchAt(point)) return overlay;
    return ui::Window::keyWindow();
}

bool Program::screenChanging() const {
    const auto window = ui::Window::keyWindow();
    return window && transitionRuns(std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController()));
}

void Program::framesUntil(const std::function<bool()>& done, double seconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < limit && !stopRequested_ && !signalledStop) {
        fnd::RunLoop::main().runUntil([] { return false; }, kFrameSeconds);
        frame();
    }
}

void Program::settleScreenChange() {
    framesUntil([this] { return !screenChanging(); }, kTapSettleSeconds);
}

void Program::tap(gfx::Point point) {
    settleScreenChange();
    // As a user waits for a spinner to go before touching the page under it; after the limit the
    // finger touches anyway.
    framesUntil([&] { return !loadingCoverAt(point) && !slidingAt(point); }, kTapSettleSeconds);
    if (const auto window = touchWindowAt(point)) window->tap(point);
}

bool Program::slidingAt(gfx::Point point) {
    const auto window = touchWindowAt(point);
    const auto hit = window ? window->hitTest(point, nullptr) : nullptr;
    if (hit && carriedBySlide(*hit)) return true;
    const auto roots = screenRoots();
    return std::any_of(roots.begin(), roots.end(), [point](const auto& root) { return slidingViewAt(root, point); });
}

bool Program::loadingCoverAt(gfx::Point point) {
    const auto window = touchWindowAt(point);
    const auto hit = window ? window->hitTest(point, nullptr) : nullptr;
    if (!hit || hit->tag() != kTouchBlockerTag) return false;
    // A blocker alone is a screen's lasting "nothing here" state; with a spinner beside it, a load.
    const auto host = hit->superview();
    if (!host) return false;
    const auto& siblings = host->subviews();
    return std::any_of(siblings.begin(), siblings.end(), [](const auto& sibling) {
        return sibling->tag() == kLoadingOverlayTag && !sibling->isHidden();
    });
}

std::shared_ptr<ui::View> Program::visibleViewWithText(const std::string& text) const {
    return frontmostVisibleView([&](const auto& roots) { return findVisibleViewWithText(roots, screenSize(), text); });
}

std::shared_ptr<ui::View> Program::frontmostVisibleView(const ViewFinder& find) const {
    // A shown menu lies over the page: its items are what a finger meets first.
    const auto roots = touchableRoots();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        if (auto view = find({*root}); view && view->window()) return view;
    }
    return nullptr;
}

bool Program::touchWouldReach(const ui::View& view, gfx::Point point) {
    if (ui::Application::sharedApplication().isIgnoringInteractionEvents() || screenChanging()) return false;
    const auto window = touchWindowAt(point);
    if (!window) return false;
    const auto hit = window->hitTest(point, nullptr);
    if (hit && touchLandsOn(view, *hit)) return true;
    // Something else takes the touch: a cover that is still fading or sliding away lets go once it stops; one that
    // stays (a page's own tap area over its notice) is what a finger would touch too.
    return !screenAnimating();
}

bool Program::screenAnimating() const {
    bool animating = false;
    for (const auto& root : screenRoots()) {
        forEachView(root,
                    [&animating](const ui::View& view) { animating = animating || view.layer()->hasAnimations(); });
    }
    return animating;
}

int Program::tapText(const std::string& text, std::string& message) {
    for (const auto& root : screenRoots()) root->layoutIfNeeded();
    auto view = visibleViewWithText(text);
    if (!view && !findVisibleDrawnText(touchableRoots(), screenSize(), text)) {
        // A text seen a moment ago may be passing by (a rolling banner, a list being reloaded): the
        // finger waits for it to show again before giving up.
        framesUntil(
            [&] {
                view = visibleViewWithText(text);
                return view || findVisibleDrawnText(touchableRoots(), screenSize(), text);
            },
            kTapSettleSeconds);
    }
    if (!view) {
        // Page text or a segment's title: a finger on the middle of the words.
        if (const auto frame = findVisibleDrawnText(touchableRoots(), screenSize(), text)) {
            tap(rectCentre(*frame));
            return ExitStatus::kDone;
        }
        message = "no visible view shows the text \"" + text + "\"";
        return ExitStatus::kTextNotFound;
    }
    tapWhenReachable(std::move(view), [&] { return visibleViewWithText(text); });
    return ExitStatus::kDone;
}

int Program::tapView(const std::string& start, std::string& message) {
    return tapFound([&](const auto& roots) { return findVisibleViewWithLine(roots, screenSize(), start); },
                    "no line of the view dump started with \"" + start + "\"", message);
}

int Program::tapTopmost(const std::string& text, std::string& message) {
    return tapFound([&](const auto& roots) { return findTopmostVisibleViewWithText(roots, screenSize(), text); },
                    "no visible view shows the text \"" + text + "\"", message);
}

int Program::tapImage(const std::string& name, const std::string& holderText, std::string& message) {
    if (holderText.empty()) {
        return tapFound([&](const auto& roots) { return findVisibleViewWithPicture(roots, screenSize(), name); },
                        "no visible view shows the picture \"" + name + "\"", message);
    }
    return tapFound(
        [&](const auto& roots) { return findVisibleViewWithPictureIn(roots, screenSize(), name, holderText); },
        "no visible view showing the text \"" + holderText + "\" holds the picture \"" + name + "\"", message);
}

int Program::tapFound(const ViewFinder& findIn, const std::string& missing, std::string& message) {
    const auto find = [&] { return frontmostVisibleView(findIn); };
    std::shared_ptr<ui::View> view;
    framesUntil([&] { return (view = find()) != nullptr; }, kTapSettleSeconds);
    if (!view) {
        message = missing;
        return ExitStatus::kTextNotFound;
    }
    tapWhenReachable(std::move(view), find);
    return ExitStatus::kDone;
}

void Program::tapWhenReachable(std::shared_ptr<ui::View> view, const std::function<std::shared_ptr<ui::View>()>& find) {
    // A finger waits while a transition ignores touches or a fading cover lies over the view; after
    // the limit it touches anyway, as before.
    framesUntil(
        [&] {
            if (auto again = find()) view = std::move(again);
            const gfx::Point centre = rectCentre(visiblePartInWindow(*view, screenSize()));
            return touchWouldReach(*view, centre) && !carriedBySlide(*view) && !slidingAt(centre) &&
                   !loadingCoverAt(centre);
        },
        kTapSettleSeconds);
    // As a finger on the middle of the part in sight does: a touch beside the shown menu hides it
    // first. The centre of a row half under a bar would touch the bar.
    const gfx::Point centre = rectCentre(visiblePartInWindow(*view, screenSize()));
    if (const auto window = touchWindowAt(centre)) window->tap(centre);
}

bool Program::screenShowsText(const std::string& text) {
    // Texts drawn by text layers (a rolling barrage), movies, web pages and segmented controls count too.
    return visibleViewWithText(text) || visibleTextLayerShows(screenRoots(), screenSize(), text) ||
           visibleMovieShows(screenRoots(), screenSize(), text) ||
           findVisibleDrawnText(screenRoots(), screenSize(), text);
}

int Program::waitForText(const std::string& text, const bool shown, double seconds, std::string& message) {
    const auto toastShown = [&] {
        return std::find(toastsSinceAction_.begin(), toastsSinceAction_.end(), text) != toastsSinceAction_.end();
    };
    const auto done = [&] { return shown ? screenShowsText(text) || toastShown() : !screenShowsText(text); };
    if (framesUntilScreen(done, seconds)) return ExitStatus::kDone;
    message = (shown ? "no visible view showed the text \"" : "a visible view still showed the text \"") + text +
              "\" within " + dumpNumber(seconds) + " s";
    return ExitStatus::kTextNotFound;
}

int Program::waitForViewCount(const std::string& text, std::size_t count, double seconds, std::string& message) {
    const auto enough = [&] { return countVisibleViewsWithText(screenRoots(), screenSize(), text) >= count; };
    if (framesUntilScreen(enough, seconds)) return ExitStatus::kDone;
    message = "fewer than " + std::to_string(count) + " visible views showed the text \"" + text + "\" within " +
              dumpNumber(seconds) + " s";
    return ExitStatus::kTextNotFound;
}

int Program::waitForViewLine(const std::string& start, double seconds, std::string& message) {
    const auto listed = [&] {
        const std::string text = dumpVisibleViews(screenRoots(), screenSize());
        for (std::size_t line = 0; line < text.size();) {
            const std::size_t end = std::min(text.find('\n', line), text.size());
            const std::size_t first = std::min(text.find_first_not_of(' ', line), end);
            if (text.compare(first, start.size(), start) == 0 && first + start.size() <= end) return true;
            line = end + 1;
        }
        return false;
    };
    if (framesUntilScreen(listed, seconds)) return ExitStatus::kDone;
    message = "no line of the view dump started with \"" + start + "\" within " + dumpNumber(seconds) + " s";
    return ExitStatus::kTextNotFound;
}

bool Program::framesUntilScreen(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopRequested_ && !signalledStop) {
        // A frame lays the screen out, so the screen is read as it would be drawn.
        frame();
        if (done()) return true;
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        fnd::RunLoop::main().runUntil([] { return false; }, std::min(left, kFrameSeconds));
    }
    // Stopped: the script run reports where.
    return true;
}

void Program::drag(gfx::Point from, gfx::Point to, double seconds) {
    settleScreenChange();
    // As a finger waits for a spinner to go before swiping the page under it.
    framesUntil([&] { return !loadingCoverAt(from); }, kTapSettleSeconds);
    const auto window = touchWindowAt(from);
    if (!window) return;
    const auto touch = window->touchDown(from);
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kFrameSeconds)));
    for (int step = 1; step <= steps; ++step) {
        pump(seconds / steps);
        const double t = static_cast<double>(step) / steps;
        window->touchMove(touch, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    window->touchUp(touch, to);
}

void Program::longPress(gfx::Point point) {
    settleScreenChange();
    const auto window = touchWindowAt(point);
    if (!window) return;
    const auto touch = window->touchDown(point);
    pump(1.0);
    window->touchUp(touch, point);
}

void Program::typeText(const std::string& text) {
    const auto responder = ui::Responder::currentFirstResponder();
    if (auto field = std::dynamic_pointer_cast<ui::TextField>(responder)) {
        field->typeText(text);
    } else if (auto textView = std::dynamic_pointer_cast<ui::TextView>(responder)) {
        textView->typeText(text);
    } else {
        std::cerr << "quorvex: no text input has the focus; the text is dropped\n";
    }
}

void Program::background(double seconds) {
    ui::Application& application = ui::Application::sharedApplication();
    application.enterBackground();
    fnd::RunLoop::main().runUntilIdle();
    clock_->moveForward(seconds);
    // What came due in that span runs while the app is still in the background.
    fnd::RunLoop::main().runUntilIdle();
    application.enterForeground();
    frame();
}

int Program::screenshot(const std::filesystem::path& path, std::string& message) {
    frame();
    const gfx::Image picture = drawScreen(device_.screen.scale);
    if (picture.isNull() || !picture.writePng(path)) {
        message = "the screenshot cannot be written to " + path.string();
        return ExitStatus::kCannotWrite;
    }
    return ExitStatus::kDone;
}

int Program::dump(const std::filesystem::path& path, std::string& message) {
    // A screen half pushed lists the one under it too, and its own views partly off screen.
    settleScreenChange();
    frame();
    const std::string text = dumpVisibleViews(screenRoots(), screenSize());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        message = "the view tree cannot be written to " + path.string();
        return ExitStatus::kCannotWrite;
    }
    return ExitStatus::kDone;
}

int Program::push(const std::filesystem::path& path, std::string& message) {
    const auto payload = readPushPayload(path, message);
    if (!payload) return ExitStatus::kBadInput;
    // "mode" "msg": a custom message of the push service (its "extras" and "content"), not an alert push.
    if (payload->value("mode", fnd::Json()) == "msg") {
        const auto extras = payload->find("extras");
        const auto content = payload->find("content");
        kit::PushService::shared().receiveCustomMessageForTesting(
            extras != payload->end() ? *extras : fnd::Json::object(),
            content != payload->end() && content->is_string() ? content->get<std::string>() : std::string());
        return ExitStatus::kDone;
    }
    ui::Application::sharedApplication().receiveRemoteNotification(*payload);
    return ExitStatus::kDone;
}

void Program::localNotificationDue(const svc::LocalNotification& notification) {
    ui::Application& application = ui::Application::sharedApplication();
    if (application.applicationState() != ui::ApplicationState::Background) {
        application.receiveLocalNotification(notification.userInfo);
        return;
    }
    waitingNotifications_.push_back(notification);
    std::cerr << "quorvex: notification " << notification.identifier
              << " arrived in the background: " << notification.alertBody << "\n";
}

std::vector<std::uint64_t> Program::waitingNotifications() const {
    std::vector<std::uint64_t> identifiers;
    for (const auto& notification : waitingNotifications_) identifiers.push_back(notification.identifier);
    return identifiers;
}

int Program::openNotification(std::uint64_t identifier, std::string& message) {
    const auto found = std::find_if(waitingNotifications_.begin(), waitingNotifications_.end(),
                                    [identifier](const auto& waiting) { return waiting.identifier == identifier; });
    if (found == waitingNotifications_.end()) {
        message = "no notification " + std::to_string(identifier) + " arrived in the background";
        if (!waitingNotifications_.empty()) {
            message += " (waiting:";
            for (const auto waiting : waitingNotifications()) message += ' ' + std::to_string(waiting);
            message += ")";
        }
        return ExitStatus::kTextNotFound;
    }
    const fnd::Json userInfo = found->userInfo;
    waitingNotifications_.erase(found);
    ui::Application::sharedApplication().openLocalNotification(userInfo);
    return ExitStatus::kDone;
}

// What a user's back gesture does: the top-most navigation stack with more than one screen, on
// the top-most presented screen, pops its top screen; when that screen holds no such stack, it
// is dismissed. Found through the controllers, so a view lying over the window (a first-run
// guide, say) or a screen drawing its own bar does not get in the way. Like a touch, it waits for
// a push, pop, presentation or dismissal to end: a stack in the middle of one does not pop.
void Program::goBack() {
    // A sheet or the edit menu goes first; an alert on top ends only by its buttons.
    if (overlays_.cancelTop()) return;
    settleScreenChange();
    const auto window = ui::Window::keyWindow();
    if (!window) return;
    auto top = std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController());
    if (!top) return;
    while (const auto presented = top->presentedViewController()) {
        if (presented->isBeingDismissed()) break;
        top = presented;
    }
    if (const auto navigation = poppableNavigation(top)) {
        navigation->popViewControllerAnimated(true);
    } else if (top->presentingViewController()) {
        top->dismissViewControllerAnimated(true);
    }
}

// ---- Display input ----

void Program::pointerDown(gfx::Point point) {
    if (pointerTouch_) return;
    const auto window = touchWindowAt(point);
    if (!window) return;
    pointerWindow_ = window;
    pointerTouch_ = window->touchDown(point);
}

void Program::pointerMove(gfx::Point point) {
    if (const auto window = pointerWindow_.lock(); window && pointerTouch_) window->touchMove(pointerTouch_, point);
}

void Program::pointerUp(gfx::Point point) {
    if (const auto window = pointerWindow_.lock(); window && pointerTouch_) window->touchUp(pointerTouch_, point);
    pointerTouch_.reset();
    pointerWindow_.reset();
}

void Program::wheel(gfx::Point point, double dx, double dy) {
    const auto window = touchWindowAt(point);
    if (!window) return;
    for (auto view = window->hitTest(point, nullptr); view; view = view->superview()) {
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        const gfx::Point low = scroll->minimumContentOffset();
        const gfx::Point high = scroll->maximumContentOffset();
        const gfx::Point current = scroll->contentOffset();
        const gfx::Point next{std::clamp(current.x - dx, low.x, high.x), std::clamp(current.y - dy, low.y, high.y)};
        if (next == current) continue;
        scroll->setContentOffset(next);
        return;
    }
}

void Program::text(const std::string& utf8) { typeText(utf8); }

void Program::key(const std::string& name) {
    const auto responder = ui::Responder::currentFirstResponder();
    auto field = std::dynamic_pointer_cast<ui::TextField>(responder);
    auto textView = std::dynamic_pointer_cast<ui::TextView>(responder);
    if (name == "back") {
        goBack();
    } else if (name == "return") {
        if (field) field->pressReturn();
        if (textView) textView->pressReturn();
    } else if (name == "backspace") {
        if (field) field->deleteBackward();
        if (textView) textView->deleteBackward();
    }
}

void Program::minimized() { ui::Application::sharedApplication().enterBackground(); }

void Program::restored() {
    if (ui::Application::sharedApplication().applicationState() == ui::ApplicationState::Background) {
        ui::Application::sharedApplication().enterForeground();
    }
}
