#pragma once

// ui::script::ScriptEngine: runs one page's scripts (Duktape) on a DOM binding of the page's
// litehtml document. It runs the page's <script> elements in document order, then sends
// DOMContentLoaded and load; evaluates scripts for the app, answering the result as text; runs
// timers on the main run loop; and hands clicks to the page's handlers first.
//
// Limits keep a bad page from taking the program down: a script that runs longer than
// Limits::seconds (the restyle its changes cause included) is stopped, and with it the page's
// scripts for good (its timers are cancelled, its events, pictures, links and remaining scripts
// run nothing more; what the app evaluates still runs); so are they once the page's scripts,
// their restyles and the layouts their changes call for took more than Limits::mainThreadShare
// of the main thread over the last Limits::shareWindowSeconds; one that allocates more than
// Limits::memoryBytes fails; the DOM's limits (PageDom.h) turn into script errors. Each writes
// one line "web view: script error: …" and leaves the page as it is. Scripts are timed by
// Limits::clock, which their Date reads too. Main thread only.
#include "platform/ui/web/script/PageDom.h"
#include "platform/ui/web/script/PageScripts.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace litehtml {
class element;
}  // namespace litehtml

namespace fnd {
class Clock;
}  // namespace fnd

namespace ui {
class HtmlPage;
}  // namespace ui

namespace ui::script {

class ScriptHost;

class ScriptEngine {
public:
    struct Limits {
        double seconds = 1.0;
        std::size_t memoryBytes = 64u << 20;
        double mainThreadShare = 0.5;
        double shareWindowSeconds = 5.0;
        PageDom::Limits dom;
        // The system's clock when none is given.
        std::shared_ptr<const fnd::Clock> clock;
    };

    // `page` and `host` outlive the engine.
    ScriptEngine(HtmlPage& page, ScriptHost& host, Limits limits);
    explicit ScriptEngine(HtmlPage& page, ScriptHost& host) : ScriptEngine(page, host, Limits{}) {}
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Runs `scripts` in order (a script with a source is loaded first, relative to the base in
    // force where it stands),
    // then sends DOMContentLoaded to the document and load to the window, then calls `done`
    // (at once when no script needed loading). Without scripts the engine is set up only when
    // first asked (evaluate, a link's script), its document then loaded as the page is.
    void runPage(std::vector<PageScript> scripts, std::function<void()> done);
    // Evaluates `source` in the page's global scope; the result as text ("" for undefined,
    // null, or an error, which is logged).
    std::string evaluate(const std::string& source);
    // A javascript: link's script, run as the page's own: nothing once the page's scripts were stopped.
    void runLinkScript(const std::string& source);
    // A user's click on `element`: the page's click handlers run first; true when none of them
    // prevented the default action.
    bool click(const std::shared_ptr<litehtml::element>& element);

    // The engine's state (ScriptEngine.cpp; its native calls reach it through the heap).
    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace ui::script
