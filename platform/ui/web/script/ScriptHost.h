#pragma once

// What a page's script engine asks of the web view that shows the page.
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/web/WebViewDelegate.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace litehtml {
class element;
}  // namespace litehtml

namespace ui::script {

class ScriptHost {
public:
    using Loaded = std::function<void(std::optional<std::string> body)>;

    virtual ~ScriptHost() = default;
    virtual std::string userAgent() const = 0;
    // How far the page is scrolled (window.scrollX / scrollY), and the size shown.
    virtual gfx::Point scrollOffset() const = 0;
    virtual gfx::Size viewportSize() const = 0;
    // A navigation the page's script asked for, to an absolute address. A frame's navigation
    // (an iframe's src) is asked of the delegate and the bridges but loads nothing.
    virtual void navigate(const std::string& address, WebViewNavigationType type, bool mainFrame) = 0;
    // The default action of a click on the element (follow its link, submit its form).
    virtual void activate(const std::shared_ptr<litehtml::element>& element) = 0;
    virtual void historyGo(int steps) = 0;
    // A script's source larger than this is not loaded (nor run).
    static constexpr std::size_t kMaximumScriptBytes = 4u << 20;

    // Loads an absolute address (a script's source) for the page at `page` (its own address
    // decides what it may reach); the body, or nothing on failure or past kMaximumScriptBytes.
    virtual void load(const std::string& address, const fnd::Url& page, Loaded done) = 0;
    virtual void setVideoPaused(bool paused) = 0;
};

}  // namespace ui::script
