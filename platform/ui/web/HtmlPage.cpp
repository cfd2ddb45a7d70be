/*
 * Turns HTML text into a litehtml document, then lays it out, paints it and answers questions
 * about it. The constructor cuts the markup to its limits, collects the scripts and builds the
 * document; layOut() must follow before there is a size. Document changes and arriving pictures
 * both go through documentChanged(), which gathers them into one posted layout by means of two
 * flags in Impl. Painting, text listing and hit testing depend on the viewport origin to place
 * elements of fixed position.
 */
#include "platform/ui/web/HtmlPage.h"

#include "platform/ui/web/PageBaseAddresses.h"
#include "platform/ui/web/PageContainer.h"
#include "platform/ui/web/PageFloats.h"
#include "platform/ui/web/PageNesting.h"
#include "platform/ui/web/PageStyles.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/FileAddress.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/graphics/DrawingContext.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ui {

namespace {

// The master style sheet, parsed once for every page.
litehtml::context& pageContext() {
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(pageMasterStyleSheet());
        return made;
    }();
    return context;
}

// Rounds outwards so that no partly covered pixel is lost: x from 10.4 to 20.2 gives left 10 and
// width 21 - 10 = 11.
litehtml::position positionOf(const gfx::Rect& rect) {
    const int left = static_cast<int>(std::floor(rect.minX()));
    const int top = static_cast<int>(std::floor(rect.minY()));
    return {left, top, static_cast<int>(std::ceil(rect.maxX())) - left, static_cast<int>(std::ceil(rect.maxY())) - top};
}

// Whether the page opens with "<!DOCTYPE" (after blanks), in any letter case.
bool startsWithDocumentType(std::string_view text) {
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return false;
    // Nine characters are the length of "<!doctype"; substr() takes fewer when the text is
    // shorter, and the comparison then fails.
    std::string head(text.substr(start, 9));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head == "<!doctype";
}

PagePictures::Settings pictureSettingsOf(const HtmlPage::Settings& page) {
    PagePictures::Settings settings{page.userAgent, {}, page.outsideContent || fnd::isRemoteWebAddress(page.baseURL)};
    // The folder stays an empty path when file access is off or the base address has no file
    // folder.
    if (page.allowsFileAccess) settings.fileFolder = fnd::folderOfFileAddress(page.baseURL).value_or(std::filesystem::path());
    return settings;
}

}  // namespace

struct HtmlPage::Impl {
    explicit Impl(Settings s)
        : settings(std::move(s)), base(settings.baseURL),
          pictures(pictureSettingsOf(settings)),
          container(pictures, {[this](const std::string& text) { title = text; },
                               [this](const std::string& address) {
                                   // An address that does not parse leaves the base as it was.
                                   if (auto url = fnd::Url::parse(address)) base = *url;
                               }}) {
        container.setBaseURL(base);
    }

    void paint(PagePaint& paint, const gfx::Rect& visible) {
        if (!document) return;
        // The container holds the caller's paint only during this call. It is flushed before the
        // pointer is cleared, as `paint` may be gone once the caller returns.
        container.setPaint(&paint);
        const litehtml::position clip = positionOf(visible);
        document->draw(reinterpret_cast<litehtml::uint_ptr>(&paint), 0, 0, &clip);
        paint.flush();
        container.setPaint(nullptr);
    }

    // Members are built in this order: settings comes first because base and pictures are made
    // from it, and pictures precedes the container that is given it.
    Settings settings;
    fnd::Url base;
    std::string title;
    std::vector<script::PageScript> scripts;
    PagePictures pictures;
    PageContainer container;
    litehtml::document::ptr document;
    double width = 0;
    double viewportHeight = 0;
    gfx::Point viewportOrigin;
    // Set by the first layOut() and never cleared; until then there is no width to lay out again
    // with.
    bool laidOut = false;
    // The layout is out of date. This is separate from relayoutPosted, which says that a main loop
    // turn is already booked.
    bool changed = false;
    bool relayoutPosted = false;
    ChangeHandler onChange;
    ChangeLayoutRunner changeLayoutRunner;
    // Posted layouts find out through it that the page is gone.
    std::shared_ptr<Impl*> alive = std::make_shared<Impl*>(this);
};

HtmlPage::HtmlPage(std::string_view html, Settings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {
    Impl& impl = *impl_;
    // A picture that arrives may change the layout.
    impl.pictures.setArrivalHandler([this] { documentChanged(); });
    // A NUL byte would end the text early: it is dropped, as browsers drop it, before the limits
    // are measured (with it gone, "<\0div" is a tag to litehtml).
    std::string withoutNul;
    // Views either the caller's text or withoutNul, so withoutNul has to live as long as this view
    // is used.
    std::string_view source = html;
    if (html.find('\0') != std::string_view::npos) {
        withoutNul.assign(html);
        withoutNul.erase(std::remove(withoutNul.begin(), withoutNul.end(), '\0'), withoutNul.end());
        source = withoutNul;
    }
    // The scripts are read from the tree the limits were measured on, unless the text changes after.
    std::optional<std::vector<script::PageScript>> scripts;
    std::string text = withinMarkupLimits(source, {kMaximumNesting, kMaximumStyleBytes, kMaximumElements, kMaximumTextPieces},
                                          [&scripts](const GumboInternalOutput& tree) { scripts = script::scriptsOfTree(tree); });
    bool changed = false;
    if (auto resolved = withAddressesBeforeBaseResolved(text, impl.settings.baseURL)) {
        text = std::move(*resolved);
        changed = true;
    }
    impl.container.setQuirksMode(!startsWithDocumentType(html));
    // Scripts gathered from the tree are used only if the text stayed the same; after addresses
    // were rewritten they are read again from the final text.
    impl.scripts = scripts && !changed ? std::move(*scripts) : script::scriptsOfPage(text);
    // Parsing calls back into the container, which is how the title and a <base> address reach
    // Impl. The container must therefore be fully set up by now.
    impl.document = litehtml::document::createFromUTF8(text.c_str(), &impl.container, &pageContext());
    if (impl.document) page_styles::applyTextOverrides(impl.document->root(), impl.container.textScale());
}

HtmlPage::~HtmlPage() {
    // The document gives its fonts back to the container, which must still be there.
    if (impl_) impl_->document.reset();
}

const HtmlPage::DocumentPtr& HtmlPage::document() const { return impl_->document; }

const fnd::Url& HtmlPage::baseURL() const { return impl_->base; }

const fnd::Url& HtmlPage::documentURL() const { return impl_->settings.baseURL; }

std::optional<fnd::Url> HtmlPage::resolve(std::string_view reference) const { return fnd::Url::resolve(reference, impl_->base); }

const std::string& HtmlPage::title() const { return impl_->title; }

const std::vector<script::PageScript>& HtmlPage::scripts() const { return impl_->scripts; }

const HtmlPage::Settings& HtmlPage::settings() const { return impl_->settings; }

// Three changes in one turn set `changed` three times but post a single block, because
// relayoutPosted stops the second and third.
void HtmlPage::documentChanged() {
    impl_->changed = true;
    if (impl_->relayoutPosted) return;
    impl_->relayoutPosted = true;
    std::weak_ptr<Impl*> alive = impl_->alive;
    HtmlPage* self = this;
    fnd::RunLoop::main().post([alive, self] {
        // Impl owns the only lasting reference to `alive`, so a failed lock means the page was
        // destroyed and `self` must not be touched.
        if (!alive.lock()) return;
        // Cleared before the layout, so that a change made during it or in the handler can post
        // another turn.
        self->impl_->relayoutPosted = false;
        if (!self->impl_->changed) return;
        self->layOutIfNeeded();
        if (self->impl_->onChange) {
            // Runs a copy, since the handler may replace itself or destroy the page while it is
            // running.
            auto handler = self->impl_->onChange;
            handler();
        }
    });
}

void HtmlPage::layOutIfNeeded() {
    // Before the first layout a change only stays marked; the first layOut() takes it in.
    if (!impl_->changed || !impl_->laidOut) return;
    const auto layOutNow = [this] { layOut(impl_->width, impl_->viewportHeight); };
    if (!impl_->changeLayoutRunner) {
        layOutNow();
        return;
    }
    const auto runner = impl_->changeLayoutRunner;
    runner(layOutNow);
}

void HtmlPage::setChangeHandler(ChangeHandler handler) { impl_->onChange = std::move(handler); }

void HtmlPage::setChangeLayoutRunner(ChangeLayoutRunner runner) { impl_->changeLayoutRunner = std::move(runner); }

void HtmlPage::layOut(double width, double viewportHeight) {
    Impl& impl = *impl_;
    impl.width = std::max(0.0, width);
    impl.viewportHeight = std::max(0.0, viewportHeight);
    // Cleared even without a document. A layout already posted then finds nothing pending and
    // returns.
    impl.changed = false;
    impl.laidOut = true;
    if (!impl.document) return;
    // Rounded down so the page is not laid out wider than asked: 320.7 becomes 320.
    const int w = static_cast<int>(std::floor(impl.width));
    // The viewport has to be set before media_changed(), which matches the media queries against
    // the container's values.
    impl.container.setViewport(w, static_cast<int>(std::floor(impl.viewportHeight)));
    // A change of media styles the document again from its own records, without the text overrides.
    if (impl.document->media_changed()) page_styles::applyTextOverrides(impl.document->root(), impl.container.textScale());
    page_styles::followTextScale(*impl.document, impl.container);
    // Styles and floats are adjusted before render(), which computes the positions from them.
    keepFloatsWithin(impl.document->root());
    impl.document->render(w);
}

bool HtmlPage::isLaidOut() const { return impl_->laidOut; }

double HtmlPage::layoutWidth() const { return impl_->width; }

gfx::Size HtmlPage::size() const {
    if (!impl_->document || !impl_->laidOut) return {};
    return {static_cast<double>(impl_->document->width()), static_cast<double>(impl_->document->height())};
}

void HtmlPage::draw(gfx::DrawingContext& context, const gfx::Rect& visible) const {
    PagePaint paint(&context, visible);
    context.save();
    impl_->paint(paint, visible);
    context.restore();
}

// Walks the tree depth first with an explicit stack and collects the text of its leaves, joining
// neighbouring words as it goes.
std::vector<HtmlPage::TextRun> HtmlPage::textRuns(const gfx::Rect& visible) const {
    std::vector<TextRun> runs;
    if (!impl_->document || !impl_->document->root()) return runs;
    // Words of one element on one line join into a run; the walk keeps its own stack, as
    // pages nest deeply.
    const litehtml::element* runParent = nullptr;
    // Elements of fixed position, and what lies inside them, are drawn where the viewport is.
    const gfx::Point viewport = impl_->viewportOrigin;
    struct Pending {
        litehtml::element::ptr element;
        bool fixed;
    };
    std::vector<Pending> pending{{impl_->document->root(), false}};
    while (!pending.empty()) {
        const auto [element, underFixed] = std::move(pending.back());
        pending.pop_back();
        if (element->get_display() == litehtml::display_none ||
            element->get_visibility() != litehtml::visibility_visible || element->is_comment())
            continue;
        // Carried down to the children, because their own position need not be fixed.
        const bool fixed = underFixed || element->get_element_position() == litehtml::element_position_fixed;
        const std::size_t children = element->get_children_count();
        // Pushed last to first, so the first child is popped next and the walk keeps document
        // order.
        for (std::size_t i = children; i > 0; --i) pending.push_back({element->get_child(static_cast<int>(i - 1)), fixed});
        // Blank leaves are dropped here; the gap they leave between words is turned back into a
        // space below.
        if (children > 0 || element->is_white_space()) continue;
        std::string text;
        element->get_text(text);
        if (text.empty()) continue;
        const litehtml::position placement = element->get_placement();
        gfx::Rect frame{double(placement.x), double(placement.y), double(placement.width), double(placement.height)};
        // A fixed element placed at y 10 with the page scrolled to 300 is listed at y 310.
        if (fixed) frame = frame.offsetBy(viewport.x, viewport.y);
        if (!frame.intersects(visible)) continue;
        const litehtml::element* parent = element->parent().get();
        // A word joins when it has the same parent and top and starts at most 1 point before the
        // run's end. With a run ending at x 40, a word at 44 joins after a space, one at 40 joins
        // directly, and one at 38 starts a new run.
        if (!runs.empty() && parent == runParent && runs.back().frame.minY() == frame.minY() &&
            frame.minX() >= runs.back().frame.maxX() - 1) {
            TextRun& run = runs.back();
            if (frame.minX() - run.frame.maxX() > 0.5) run.text += ' ';
            run.text += text;
            run.frame = run.frame.unionWith(frame);
            continue;
        }
        runs.push_back({std::move(text), frame});
        runParent = parent;
    }
    return runs;
}

void HtmlPage::setViewportOrigin(gfx::Point origin) {
    impl_->viewportOrigin = origin;
    // The container gets whole points, while textRuns() uses the unrounded origin kept above.
    impl_->container.setViewportOrigin(static_cast<int>(std::floor(origin.x)), static_cast<int>(std::floor(origin.y)));
}

bool HtmlPage::hasFixedElements() const {
    if (!impl_->document) return false;
    litehtml::position::vector boxes;
    impl_->document->get_fixed_boxes(boxes);
    return !boxes.empty();
}

HtmlPage::ElementPtr HtmlPage::elementAtPoint(gfx::Point point) const {
    if (!impl_->document || !impl_->document->root()) return nullptr;
    const int x = static_cast<int>(std::floor(point.x));
    const int y = static_cast<int>(std::floor(point.y));
    // Elements of fixed position are hit where the viewport shows them.
    const int clientX = x - static_cast<int>(std::floor(impl_->viewportOrigin.x));
    // The origin is rounded down as it is for the container, so hits agree with the drawing: y
    // 310.5 with an origin of 300 gives y 310 and clientY 10.
    const int clientY = y - static_cast<int>(std::floor(impl_->viewportOrigin.y));
    return impl_->document->root()->get_element_by_point(x, y, clientX, clientY);
}

gfx::Rect HtmlPage::frameOf(const ElementPtr& element) const {
    // No element gives an empty rectangle at the origin.
    if (!element) return {};
    const litehtml::position p = element->get_placement();
    return {double(p.x), double(p.y), double(p.width), double(p.height)};
}

std::size_t HtmlPage::pendingPictureCount() const { return impl_->pictures.pendingCount(); }

void HtmlPage::loadPicture(const fnd::Url& url, PictureFinished finished) { impl_->pictures.load(url, std::move(finished)); }

}  // namespace ui
