#pragma once

// ui::HtmlPage: one web page's document, laid out and drawn. It owns the litehtml document and
// the document container that measures and draws it with the platform's fonts and drawing
// context, and loads the page's pictures through fnd URL loading. The web view holds one per
// shown page; the page's script engine works on document() and calls documentChanged() after
// every change, so the page is laid out again and redrawn.
//
// Coordinates are document points: (0, 0) is the top left of the laid-out page, before any
// scrolling. Main thread only. litehtml stays out of this header: callers that use document()
// include <litehtml/litehtml.h> themselves.
#include "platform/foundation/net/Url.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/web/script/PageScripts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace litehtml {
class document;
class element;
}  // namespace litehtml

namespace gfx {
class DrawingContext;
}  // namespace gfx

namespace ui {

class HtmlPage {
public:
    using DocumentPtr = std::shared_ptr<litehtml::document>;
    using ElementPtr = std::shared_ptr<litehtml::element>;
    // Runs after the page laid itself out again on its own (a change, a picture that arrived):
    // the owner takes the new size() and redraws.
    using ChangeHandler = std::function<void()>;
    // Runs every layout a change calls for (on the next turn of the main loop, or in
    // layOutIfNeeded()) by calling `layOut`: the page's script engine times it, as the work of
    // the scripts whose change it follows.
    using ChangeLayoutRunner = std::function<void(const std::function<void()>& layOut)>;

    // One line of drawn text: the words of one element's text that share a line, in document points.
    struct TextRun {
        std::string text;
        gfx::Rect frame;
    };

    struct Settings {
        // The page's own address. It resolves the page's addresses until the first <base href>.
        fnd::Url baseURL;
        // Sent with every picture request of the page.
        std::string userAgent;
        // True when the page may read `file:` addresses (only a page of the app's own files may,
        // and only inside its own folder).
        bool allowsFileAccess = false;
        // True when the page shows what strangers wrote (a post, a news body). Such a page and a
        // page of a web host (not loopback) load nothing from this machine or a private network.
        bool outsideContent = false;
    };
    // Told once a picture load ended: true when the bytes decoded as a picture.
    using PictureFinished = std::function<void(bool decoded)>;

    // Parses `html` (malformed markup is read as browsers read it; nesting deeper than
    // kMaximumNesting is flattened and elements past the first kMaximumElements left out, keeping
    // the text; the text past kMaximumTextPieces is left out; style sheets past
    // kMaximumStyleBytes together are left out; a tag keeps its first 256 attributes). The page is laid out by layOut().
    HtmlPage(std::string_view html, Settings settings);
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    static constexpr int kMaximumNesting = 512;
    static constexpr std::size_t kMaximumStyleBytes = 1u << 20;
    // Elements and comments, the parser's own html, head and body included.
    static constexpr std::size_t kMaximumElements = 100000;
    // The pieces litehtml lays text out in (words, blanks, CJK characters), each counted once
    // more for every inline element it lies in.
    static constexpr std::size_t kMaximumTextPieces = 300000;

    // ---- The document ----
    const DocumentPtr& document() const;
    // The address the page's references resolve against (the first <base href>, else the page's own).
    const fnd::Url& baseURL() const;
    // The page's own address, whatever its <base> says: what the page may reach is decided by it.
    const fnd::Url& documentURL() const;
    std::optional<fnd::Url> resolve(std::string_view reference) const;
    // The text of the page's <title>.
    const std::string& title() const;
    // The page's scripts, read from the markup as laid out (within the limits), in document order.
    const std::vector<script::PageScript>& scripts() const;
    const Settings& settings() const;

    // ---- Changes ----
    // The document changed (elements, attributes or styles): marks the layout out of date and
    // lays out again on the next turn of the main loop (several changes in a row cost one
    // layout), then calls the change handler.
    void documentChanged();
    // Lays out now when a change is pending (before a script reads sizes or positions).
    void layOutIfNeeded();
    void setChangeHandler(ChangeHandler handler);
    void setChangeLayoutRunner(ChangeLayoutRunner runner);

    // ---- Layout ----
    // Lays the page out at `width` points for a viewport of `viewportHeight` points.
    void layOut(double width, double viewportHeight);
    bool isLaidOut() const;
    double layoutWidth() const;
    // The laid-out document's size (0 x 0 before the first layout).
    gfx::Size size() const;
    // Where the viewport's top left lies in the document (the scroll offset): elements of fixed
    // position follow it when drawn, hit and listed.
    void setViewportOrigin(gfx::Point origin);
    // Whether the last layout placed an element of fixed position (the page redraws as it scrolls).
    bool hasFixedElements() const;

    // ---- Drawing and hit testing (document points) ----
    // Draws the part of the page inside `visible` at its document position in `context`'s space.
    void draw(gfx::DrawingContext& context, const gfx::Rect& visible) const;
    // The text drawn inside `visible`, in document order.
    std::vector<TextRun> textRuns(const gfx::Rect& visible) const;
    // The deepest element drawn at `point` (text pieces give their element); null outside.
    ElementPtr elementAtPoint(gfx::Point point) const;
    // Where an element was laid out (its border box).
    gfx::Rect frameOf(const ElementPtr& element) const;

    // ---- Pictures ----
    // The number of picture loads still running.
    std::size_t pendingPictureCount() const;
    // Loads a picture as the page's <img> elements do (one download per address, shared with
    // them); `finished` runs on a later turn of the main loop.
    void loadPicture(const fnd::Url& url, PictureFinished finished);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
