#include "platform/ui/web/script/ScriptEngine.h"

#include "platform/ui/web/script/DomPrelude.h"
#include "platform/ui/web/script/PageDom.h"
#include "platform/ui/web/script/ScriptHost.h"
#include "platform/ui/web/script/ScriptTimeShare.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/web/HtmlPage.h"

#include <duktape.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>

namespace ui::script {

namespace {

constexpr const char* kErrorPrefix = "web view: script error: ";
constexpr double kLeastRepeatDelay = 0.004;

// The engine's heap: counts what it allocates (the memory cap), tells the engine's interrupt
// check when the running script is past its time, and holds the clock scripts are timed by.
struct Heap {
    std::size_t used = 0;
    std::size_t cap = 0;
    int depth = 0;
    const fnd::Clock* clock = nullptr;
    // On the clock's uptime.
    double deadline = 0;
    bool timedOut = false;
    bool outOfMemory = false;
    void* owner = nullptr;
};

// The processor time of the calling thread, in seconds.
double threadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Every block carries its size ahead of it, so frees and resizes keep the count.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

// The clock of an engine's heap; a heap made elsewhere (the syntax check) reads the system's.
const fnd::Clock& clockOf(void* ctx) {
    static const fnd::SystemClock system;
    duk_memory_functions functions;
    duk_get_memory_functions(static_cast<duk_context*>(ctx), &functions);
    const auto* heap = static_cast<const Heap*>(functions.udata);
    return heap && heap->clock ? *heap->clock : system;
}

std::size_t& blockSize(void* block) { return *static_cast<std::size_t*>(block); }

void* heapAllocate(void* udata, duk_size_t size) {
    auto& heap = *static_cast<Heap*>(udata);
    if (size == 0) return nullptr;
    if (heap.used + size > heap.cap) {
        heap.outOfMemory = true;
        return nullptr;
    }
    void* block = std::malloc(size + kBlockHeader);
    if (!block) return nullptr;
    blockSize(block) = size;
    heap.used += size;
    return static_cast<char*>(block) + kBlockHeader;
}

void heapFree(void* udata, void* pointer) {
    if (!pointer) return;
    auto& heap = *static_cast<Heap*>(udata);
    void* block = static_cast<char*>(pointer) - kBlockHeader;
    heap.used -= blockSize(block);
    std::free(block);
}

void* heapReallocate(void* udata, void* pointer, duk_size_t size) {
    if (!pointer) return heapAllocate(udata, size);
    if (size == 0) {
        heapFree(udata, pointer);
        return nullptr;
    }
    auto& heap = *static_cast<Heap*>(udata);
    void* block = static_cast<char*>(pointer) - kBlockHeader;
    const std::size_t old = blockSize(block);
    if (size > old && heap.used + (size - old) > heap.cap) {
        heap.outOfMemory = true;
        return nullptr;
    }
    void* grown = std::realloc(block, size + kBlockHeader);
    if (!grown) return nullptr;
    blockSize(grown) = size;
    heap.used = heap.used - old + size;
    return static_cast<char*>(grown) + kBlockHeader;
}

// Errors the engine cannot recover from end the program: they are faults of ours, not of pages.
void heapFatal(void*, const char* message) {
    fnd::log(std::string("web view: script engine failed: ") + (message ? message : ""));
    std::abort();
}

}  // namespace

}  // namespace ui::script

// Asked by the engine every few thousand instructions, and inside its long native loops (the
// regular-expression matcher, Array.prototype.join: cmake/Duktape.cmake); true stops the running
// script. It stays true until the script has unwound to where the engine was entered, so no
// catch block runs on.
extern "C" int qv_duktape_timed_out(void* udata) {
    auto* heap = static_cast<ui::script::Heap*>(udata);
    if (!heap || heap->depth == 0) return 0;
    if (!heap->timedOut && heap->clock->uptime() > heap->deadline) heap->timedOut = true;
    return heap->timedOut ? 1 : 0;
}

// A script's Date and performance.now, in milliseconds.
extern "C" double qv_duktape_now(void* ctx) { return ui::script::clockOf(ctx).now() * 1000.0; }
extern "C" double qv_duktape_uptime(void* ctx) { return ui::script::clockOf(ctx).uptime() * 1000.0; }

namespace ui::script {

struct ScriptEngine::Impl : std::enable_shared_from_this<Impl> {
    Impl(HtmlPage& p, ScriptHost& h, Limits l)
        : page(p), host(h), limits(l), dom(p.document(), [this] { domChanged(); }, l.dom),
          clock(l.clock ? l.clock : std::make_shared<fnd::SystemClock>()), onSystemClock(!l.clock),
          share(l.shareWindowSeconds, l.mainThreadShare) {
        heap.cap = limits.memoryBytes;
        heap.owner = this;
        heap.clock = clock.get();
    }

    ~Impl() {
        fnd::RunLoop::main().cancelAll(this);
        if (context) duk_destroy_heap(context);
    }

    void start();
    bool setUp();
    bool protectedCall(int arguments);
    std::string resultText();
    void reportError();
    std::optional<std::string> fire(const char* kind, double id, std::optional<bool> flag);
    void runScripts(std::shared_ptr<std::vector<PageScript>> scripts, std::size_t next, std::function<void()> done);
    std::string sourceAddress(const PageScript& script) const;

    // Who entered the engine: the page (its scripts, events, timers and links), the app, or the
    // engine setting itself up (its own DOM script and the first restyle), which runs none of the
    // page's code and is not timed: on a loaded machine it took longer than a page may, and the
    // page was stopped before it began.
    enum class Caller { Page, App, Setup };

    // Entering the engine from the app or the run loop: the time limit counts from the outermost
    // entry to the end of the restyle its changes cause, and the page's entries count against
    // its share of the main thread.
    struct Entry {
        Entry(Impl& impl, Caller caller) : impl(impl), caller(caller) {
            if (impl.heap.depth++ == 0) {
                impl.entryCaller = caller;
                impl.heap.timedOut = false;
                impl.heap.outOfMemory = false;
                start = impl.clock->uptime();
                workStart = impl.workSeconds();
                impl.heap.deadline = caller == Caller::Setup ? std::numeric_limits<double>::infinity()
                                                             : start + impl.limits.seconds;
            }
        }
        ~Entry() {
            if (--impl.heap.depth > 0) return;
            impl.dom.restyle();
            const double end = impl.clock->uptime();
            if (caller != Caller::Setup && (impl.heap.timedOut || end > impl.heap.deadline)) {
                impl.stopForGood("a script ran longer than the limit and was stopped");
            } else if (caller == Caller::Page && impl.addToShare(start, end, workStart)) {
                impl.stopForTheirShare();
            }
            impl.heap.timedOut = false;
        }
        Impl& impl;
        Caller caller;
        double start = 0;
        double workStart = 0;
    };

    // The main thread's work, in seconds: on the system clock its processor time, so that the
    // time a loaded machine keeps the program waiting in the middle of a script does not count
    // as the page's; a given clock's uptime otherwise (tests step it).
    double workSeconds() const { return onSystemClock ? threadProcessorSeconds() : clock->uptime(); }

    // Adds the work from `start` to `end` on the clock, which took the main thread the work since
    // `workStart`, to the page's share; true once the share is past its limit.
    bool addToShare(double start, double end, double workStart) {
        const double worked = std::clamp(workSeconds() - workStart, 0.0, end - start);
        return share.add(end - worked, end);
    }

    void stopForTheirShare() {
        stopForGood("the page's scripts took more than " + std::to_string(std::lround(limits.mainThreadShare * 100)) +
                    "% of the main thread over " + std::to_string(std::lround(limits.shareWindowSeconds)) +
                    " s and were stopped");
    }

    // The DOM changed: the page lays itself out again on the next turn, as the page's own work
    // when its scripts made the change.
    void domChanged() {
        if (entryCaller == Caller::Page) pageChangeLaidOutLater = true;
        page.documentChanged();
    }

    // Runs a layout that a change of the document calls for. One that follows a change of the
    // page's scripts outside the engine (on a later turn of the main loop) counts against their
    // share of the main thread: a timer that changes a large page would otherwise have it laid
    // out at every turn without end. Within the engine it is part of the entry's time already.
    void runChangeLayout(const std::function<void()>& layOut) {
        const bool counted = pageChangeLaidOutLater && heap.depth == 0 && !stoppedForGood;
        pageChangeLaidOutLater = false;
        if (!counted) {
            layOut();
            return;
        }
        const double start = clock->uptime();
        const double workStart = workSeconds();
        layOut();
        if (addToShare(start, clock->uptime(), workStart)) stopForTheirShare();
    }

    // A page whose script ran past its time, or whose scripts together keep the main thread
    // busy, runs none of its own scripts again: a timer that loops would otherwise take a second
    // of every turn of the main loop while the page is open.
    void stopForGood(const std::string& why) {
        if (!stoppedForGood) fnd::log(kErrorPrefix + why + "; the page's scripts run no more");
        stoppedForGood = true;
        for (const auto& [id, task] : timers) fnd::RunLoop::main().cancel(task);
        timers.clear();
    }

    HtmlPage& page;
    ScriptHost& host;
    Limits limits;
    PageDom dom;
    std::shared_ptr<const fnd::Clock> clock;
    // No clock was given: scripts run on the system's.
    bool onSystemClock;
    ScriptTimeShare share;
    Heap heap;
    // Made when the engine starts: a page without scripts may never need it.
    duk_context* context = nullptr;
    bool started = false;
    // The page finished loading before the engine started (it had no scripts).
    bool loadedBeforeStart = false;
    bool stoppedForGood = false;
    // Who entered the engine last from outside.
    Caller entryCaller = Caller::Setup;
    // The page's scripts changed the document since it was last laid out.
    bool pageChangeLaidOutLater = false;
    bool firingTimer = false;
    long nextTimer = 0;
    std::map<long, fnd::TaskId> timers;
};

namespace {

ScriptEngine::Impl& implOf(duk_context* ctx) {
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return *static_cast<ScriptEngine::Impl*>(static_cast<Heap*>(functions.udata)->owner);
}

// Arguments are read without throwing: the engine's errors jump over C++ frames, so a native
// call must not raise one while it holds objects of its own. What is not an element's number is -1.
PageDom::Id idArgument(duk_context* ctx, duk_idx_t index) {
    const double value = duk_get_number_default(ctx, index, -1);
    return value >= 0 && value < 1e15 ? static_cast<PageDom::Id>(value) : -1;
}

double numberArgument(duk_context* ctx, duk_idx_t index) {
    const double value = duk_get_number_default(ctx, index, 0);
    return std::isfinite(value) ? value : 0;
}

std::string stringArgument(duk_context* ctx, duk_idx_t index) {
    duk_size_t length = 0;
    const char* text = duk_safe_to_lstring(ctx, index, &length);
    return std::string(text, length);
}

void pushId(duk_context* ctx, const std::optional<PageDom::Id>& id) {
    if (id) duk_push_number(ctx, static_cast<double>(*id));
    else duk_push_null(ctx);
}

void pushIds(duk_context* ctx, const std::vector<PageDom::Id>& ids) {
    const duk_idx_t array = duk_push_array(ctx);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        duk_push_number(ctx, static_cast<double>(ids[i]));
        duk_put_prop_index(ctx, array, static_cast<duk_uarridx_t>(i));
    }
}

void pushNumbers(duk_context* ctx, std::initializer_list<double> numbers) {
    const duk_idx_t array = duk_push_array(ctx);
    duk_uarridx_t i = 0;
    for (const double n : numbers) {
        duk_push_number(ctx, n);
        duk_put_prop_index(ctx, array, i++);
    }
}

void pushOptionalString(duk_context* ctx, const std::optional<std::string>& text) {
    if (text) duk_push_lstring(ctx, text->data(), text->size());
    else duk_push_null(ctx);
}

void pushString(duk_context* ctx, const std::string& text) { duk_push_lstring(ctx, text.data(), text.size()); }

std::string resolved(ScriptEngine::Impl& impl, const std::string& reference) {
    if (reference.empty()) return impl.page.baseURL().absoluteString();
    const auto url = impl.page.resolve(reference);
    return url ? url->absoluteString() : reference;
}

// Geometry reads see the document as the last change left it.
void layOut(ScriptEngine::Impl& impl) {
    impl.dom.restyle();
    impl.page.layOutIfNeeded();
}

// ---- The native calls the prelude builds on ----

duk_ret_t nativeStopped(duk_context* ctx) {
    duk_push_boolean(ctx, implOf(ctx).heap.timedOut);
    return 1;
}

duk_ret_t nativeReport(duk_context* ctx) {
    fnd::log(kErrorPrefix + stringArgument(ctx, 0));
    return 0;
}

duk_ret_t nativeTag(duk_context* ctx) {
    pushString(ctx, implOf(ctx).dom.tagName(idArgument(ctx, 0)));
    return 1;
}

duk_ret_t nativeRoot(duk_context* ctx) {
    pushId(ctx, implOf(ctx).dom.root());
    return 1;
}

duk_ret_t nativeFirst(duk_context* ctx) {
    pushId(ctx, implOf(ctx).dom.first(stringArgument(ctx, 0)));
    return 1;
}

duk_ret_t nativeParent(duk_context* ctx) {
    pushId(ctx, implOf(ctx).dom.parent(idArgument(ctx, 0)));
    return 1;
}

duk_ret_t nativeChildren(duk_context* ctx) {
    pushIds(ctx, implOf(ctx).dom.children(idArgument(ctx, 0)));
    return 1;
}

duk_ret_t nativeInDocument(duk_context* ctx) {
    duk_push_boolean(ctx, implOf(ctx).dom.isInDocument(idArgument(ctx, 0)));
    return 1;
}

duk_ret_t nativeGetAttribute(duk_context* ctx) {
    pushOptionalString(ctx, implOf(ctx).dom.attribute(idArgument(ctx, 0), stringArgument(ctx, 1)));
    return 1;
}

duk_ret_t nativeSetAttribute(duk_context* ctx) {
    duk_push_boolean(ctx, implOf(ctx).dom.setAttribute(idArgument(ctx, 0), stringArgument(ctx, 1), stringArgument(ctx, 2)));
    return 1;
}

duk_ret_t nativeTextContent(duk_context* ctx) {
    pushString(ctx, implOf(ctx).dom.textContent(idArgument(ctx, 0)));
    return 1;
}

duk_ret_t nativeSetTextContent(duk_context* ctx) {
    duk_push_boolean(ctx, implOf(ctx).dom.setTextContent(idArgument(ctx, 0), stringArgument(ctx, 1)));
    return 1;
}

duk_ret_t nativeInnerHTML(duk_context* ctx) {
    pushString(ctx, implOf(ctx).dom.innerHTML(idArgument(ctx, 0)));
    return 1;
}

duk_ret_t nativeSetInnerHTML(duk_context* ctx) {
    duk_push_boolean(ctx, implOf(ctx).dom.setInnerHTML(idArgument(ctx, 0), stringArgument(ctx, 1)));
    return 1;
}

duk_ret_t nativeSelect(duk_context* ctx) {
    std::optional<PageDom::Id> scope;
    if (!duk_is_null_or_undefined(ctx, 0)) scope = idArgument(ctx, 0);
    // Null for a selector that is refused, false for one whose matching ran past its budget (the
    // prelude throws).
    auto& dom = implOf(ctx).dom;
    const auto found = dom.select(scope, stringArgument(ctx, 1));
    if (found) pushIds(ctx, *found);
    else if (dom.lastQueryCut()) duk_push_false(ctx);
    else duk_push_null(ctx);
    return 1;
}

duk_ret_t nativeCreate(duk_context* ctx) {
    pushId(ctx, implOf(ctx).dom.create(stringArgument(ctx, 0)));
    return 1;
}

// 1 appended, 0 not (not an element, or into itself), -1 refused as too deep.
duk_ret_t nativeAppend(duk_context* ctx) {
    const PageDom::Appended appended = implOf(ctx).dom.append(idArgument(ctx, 0), idArgument(ctx, 1));
    duk_push_int(ctx, appended == PageDom::Appended::Done ? 1 : appended == PageDom::Appended::TooDeep ? -1 : 0);
    return 1;
}

duk_ret_t nativeRemove(duk_context* ctx) {
    duk_push_boolean(ctx, implOf(ctx).dom.remove(idArgument(ctx, 0), idArgument(ctx, 1)));
    return 1;
}

duk_ret_t nativeInsertBefore(duk_context* ctx) {
    duk_push_boolean(ctx, implOf(ctx).dom.insertBefore(idArgument(ctx, 0), idArgument(ctx, 1), idArgument(ctx, 2)));
    return 1;
}

duk_ret_t nativeRemoveAttribute(duk_context* ctx) {
    implOf(ctx).dom.removeAttribute(idArgument(ctx, 0), stringArgument(ctx, 1));
    return 0;
}

duk_ret_t nativeStyle(duk_context* ctx) {
    pushString(ctx, implOf(ctx).dom.style(idArgument(ctx, 0), stringArgument(ctx, 1)));
    return 1;
}

duk_ret_t nativeSetStyle(duk_context* ctx) {
    duk_push_boolean(ctx, implOf(ctx).dom.setStyle(idArgument(ctx, 0), stringArgument(ctx, 1), stringArgument(ctx, 2)));
    return 1;
}

duk_ret_t nativeFrame(duk_context* ctx) {
    auto& impl = implOf(ctx);
    layOut(impl);
    const auto element = impl.dom.element(idArgument(ctx, 0));
    const gfx::Rect frame = element ? impl.page.frameOf(element) : gfx::Rect{};
    pushNumbers(ctx, {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height});
    return 1;
}

duk_ret_t nativeSize(duk_context* ctx) {
    auto& impl = implOf(ctx);
    layOut(impl);
    const gfx::Size size = impl.page.size();
    pushNumbers(ctx, {size.width, size.height});
    return 1;
}

duk_ret_t nativeScroll(duk_context* ctx) {
    const gfx::Point offset = implOf(ctx).host.scrollOffset();
    pushNumbers(ctx, {offset.x, offset.y});
    return 1;
}

duk_ret_t nativeViewport(duk_context* ctx) {
    const gfx::Size size = implOf(ctx).host.viewportSize();
    pushNumbers(ctx, {size.width, size.height});
    return 1;
}

duk_ret_t nativeElementAt(duk_context* ctx) {
    auto& impl = implOf(ctx);
    layOut(impl);
    const gfx::Point offset = impl.host.scrollOffset();
    const auto element =
        impl.page.elementAtPoint({numberArgument(ctx, 0) + offset.x, numberArgument(ctx, 1) + offset.y});
    pushId(ctx, element ? std::optional<PageDom::Id>(impl.dom.idOf(element)) : std::nullopt);
    return 1;
}

duk_ret_t nativeResolve(duk_context* ctx) {
    pushString(ctx, resolved(implOf(ctx), stringArgument(ctx, 0)));
    return 1;
}

duk_ret_t nativeTitle(duk_context* ctx) {
    pushString(ctx, implOf(ctx).page.title());
    return 1;
}

duk_ret_t nativeUserAgent(duk_context* ctx) {
    pushString(ctx, implOf(ctx).host.userAgent());
    return 1;
}

duk_ret_t nativeNavigate(duk_context* ctx) {
    const auto type = duk_get_int_default(ctx, 1, 5) == static_cast<int>(WebViewNavigationType::LinkClicked)
                          ? WebViewNavigationType::LinkClicked
                          : WebViewNavigationType::Other;
    implOf(ctx).host.navigate(stringArgument(ctx, 0), type, duk_to_boolean(ctx, 2) != 0);
    return 0;
}

duk_ret_t nativeActivate(duk_context* ctx) {
    auto& impl = implOf(ctx);
    if (const auto element = impl.dom.element(idArgument(ctx, 0))) impl.host.activate(element);
    return 0;
}

duk_ret_t nativeHistoryGo(duk_context* ctx) {
    implOf(ctx).host.historyGo(std::clamp(duk_get_int_default(ctx, 0, 0), -100, 100));
    return 0;
}

duk_ret_t nativeSetTimer(duk_context* ctx) {
    auto& impl = implOf(ctx);
    if (impl.stoppedForGood) {
        duk_push_number(ctx, 0);
        return 1;
    }
    const bool repeats = duk_to_boolean(ctx, 1) != 0;
    // As in browsers, an interval and a timer set from a timer wait at least 4 ms: a page that
    // sets them to 0 does not keep the main loop to itself.
    const double least = repeats || impl.firingTimer ? kLeastRepeatDelay : 0.0;
    const double delay = std::max(least, numberArgument(ctx, 0) / 1000.0);
    const long id = ++impl.nextTimer;
    std::weak_ptr<ScriptEngine::Impl> weak = impl.shared_from_this();
    // A repeating timer posts its next turn before it runs, as an interval keeps its pace.
    auto schedule = std::make_shared<std::function<void()>>();
    *schedule = [weak, id, delay, repeats, next = std::weak_ptr<std::function<void()>>(schedule)] {
        auto self = weak.lock();
        if (!self || !self->timers.count(id)) return;
        if (repeats) {
            if (auto again = next.lock()) self->timers[id] = fnd::RunLoop::main().postAfter(delay, [again] { (*again)(); }, self.get());
        } else {
            self->timers.erase(id);
        }
        self->firingTimer = true;
        self->fire("timer", static_cast<double>(id), std::nullopt);
        self->firingTimer = false;
    };
    impl.timers[id] = fnd::RunLoop::main().postAfter(delay, [schedule] { (*schedule)(); }, &impl);
    duk_push_number(ctx, static_cast<double>(id));
    return 1;
}

duk_ret_t nativeClearTimer(duk_context* ctx) {
    auto& impl = implOf(ctx);
    const long id = static_cast<long>(numberArgument(ctx, 0));
    if (const auto found = impl.timers.find(id); found != impl.timers.end()) {
        fnd::RunLoop::main().cancel(found->second);
        impl.timers.erase(found);
    }
    return 0;
}

duk_ret_t nativeLoadImage(duk_context* ctx) {
    auto& impl = implOf(ctx);
    const std::string address = stringArgument(ctx, 0);
    const double token = numberArgument(ctx, 1);
    std::weak_ptr<ScriptEngine::Impl> weak = impl.shared_from_this();
    // The page's own picture loader: one download shared with its <img> elements, and `load`
    // only when the bytes decode as a picture.
    const auto url = fnd::Url::parse(address);
    if (!url) {
        fnd::RunLoop::main().post([weak, token] {
            if (auto self = weak.lock()) self->fire("image", token, false);
        });
        return 0;
    }
    impl.page.loadPicture(*url, [weak, token](bool decoded) {
        if (auto self = weak.lock()) self->fire("image", token, decoded);
    });
    return 0;
}

duk_ret_t nativeVideoPaused(duk_context* ctx) {
    implOf(ctx).host.setVideoPaused(duk_to_boolean(ctx, 0) != 0);
    return 0;
}

struct Native {
    const char* name;
    duk_c_function function;
    duk_idx_t arguments;
};

constexpr Native kNatives[] = {
    {"stopped", nativeStopped, 0},         {"report", nativeReport, 1},
    {"tag", nativeTag, 1},                 {"root", nativeRoot, 0},
    {"first", nativeFirst, 1},             {"parent", nativeParent, 1},
    {"children", nativeChildren, 1},       {"inDocument", nativeInDocument, 1},
    {"getAttribute", nativeGetAttribute, 2}, {"setAttribute", nativeSetAttribute, 3},
    {"textContent", nativeTextContent, 1}, {"setTextContent", nativeSetTextContent, 2},
    {"innerHTML", nativeInnerHTML, 1},     {"setInnerHTML", nativeSetInnerHTML, 2},
    {"select", nativeSelect, 2},           {"create", nativeCreate, 1},
    {"append", nativeAppend, 2},           {"remove", nativeRemove, 2},
    {"style", nativeStyle, 2},             {"setStyle", nativeSetStyle, 3},
    {"frame", nativeFrame, 1},             {"size", nativeSize, 0},
    {"scroll", nativeScroll, 0},           {"viewport", nativeViewport, 0},
    {"elementAt", nativeElementAt, 2},     {"resolve", nativeResolve, 1},
    {"title", nativeTitle, 0},             {"userAgent", nativeUserAgent, 0},
    {"navigate", nativeNavigate, 3},       {"activate", nativeActivate, 1},
    {"historyGo", nativeHistoryGo, 1},     {"setTimer", nativeSetTimer, 2},
    {"clearTimer", nativeClearTimer, 1},   {"loadImage", nativeLoadImage, 2},
    {"videoPaused", nativeVideoPaused, 1},
    {"insertBefore", nativeInsertBefore, 3}, {"removeAttribute", nativeRemoveAttribute, 2},
};

constexpr const char* kFireKey = "fire";

}  // namespace

// ---- Impl ----

void ScriptEngine::Impl::start() {
    if (started) return;
    started = true;
    context = duk_create_heap(heapAllocate, heapReallocate, heapFree, &heap, heapFatal);
    if (!context || !setUp()) return;
    // A page that loaded before: the engine's document passes the same events it would have
    // passed then (nothing listens yet), so that it stands where a loaded page stands.
    if (loadedBeforeStart) {
        fire("ready", 0, std::nullopt);
        fire("load", 0, std::nullopt);
    }
}

bool ScriptEngine::Impl::setUp() {
    Entry entry(*this, Caller::Setup);
    duk_context* ctx = context;
    if (duk_peval_string(ctx, domPrelude()) != 0) {
        reportError();
        return false;
    }
    duk_push_global_object(ctx);
    const duk_idx_t natives = duk_push_object(ctx);
    for (const Native& native : kNatives) {
        duk_push_c_function(ctx, native.function, native.arguments);
        duk_put_prop_string(ctx, natives, native.name);
    }
    if (duk_pcall(ctx, 2) != 0) {
        reportError();
        return false;
    }
    duk_push_heap_stash(ctx);
    duk_swap_top(ctx, -2);
    duk_put_prop_string(ctx, -2, kFireKey);
    duk_pop(ctx);
    return true;
}

void ScriptEngine::Impl::reportError() {
    // A stopped script says so once, when the engine is left (Entry).
    if (!heap.timedOut) {
        std::string message = duk_safe_to_string(context, -1);
        if (heap.outOfMemory) message += " (the page's scripts reached their memory limit)";
        fnd::log(kErrorPrefix + message);
    }
    duk_pop(context);
}

bool ScriptEngine::Impl::protectedCall(int arguments) {
    if (duk_pcall(context, arguments) == 0) return true;
    reportError();
    return false;
}

std::string ScriptEngine::Impl::resultText() {
    std::string text;
    if (!duk_is_null_or_undefined(context, -1)) {
        duk_size_t length = 0;
        const char* chars = duk_safe_to_lstring(context, -1, &length);
        text.assign(chars, length);
    }
    duk_pop(context);
    return text;
}

std::optional<std::string> ScriptEngine::Impl::fire(const char* kind, double id, std::optional<bool> flag) {
    if (stoppedForGood) return std::nullopt;
    start();
    if (!context) return std::nullopt;
    auto keep = shared_from_this();
    Entry entry(*this, Caller::Page);
    duk_push_heap_stash(context);
    duk_get_prop_string(context, -1, kFireKey);
    duk_remove(context, -2);
    if (!duk_is_function(context, -1)) {
        duk_pop(context);
        return std::nullopt;
    }
    duk_push_string(context, kind);
    duk_push_number(context, id);
    if (flag) duk_push_boolean(context, *flag);
    else duk_push_undefined(context);
    if (!protectedCall(3)) return std::nullopt;
    return resultText();
}

void ScriptEngine::Impl::runScripts(std::shared_ptr<std::vector<PageScript>> scripts, std::size_t next,
                                    std::function<void()> done) {
    // `done` may drop the engine (its web view gone with the page).
    auto keep = shared_from_this();
    for (; next < scripts->size() && !stoppedForGood; ++next) {
        const PageScript& script = (*scripts)[next];
        if (script.source.empty()) {
            Entry entry(*this, Caller::Page);
            if (duk_peval_lstring(context, script.text.data(), script.text.size()) != 0) reportError();
            else duk_pop(context);
            continue;
        }
        // A script with a source holds the ones after it until it arrived (or failed).
        std::weak_ptr<Impl> weak = shared_from_this();
        const std::string address = sourceAddress(script);
        host.load(address, page.documentURL(), [weak, scripts, next, address, done](std::optional<std::string> body) {
            auto self = weak.lock();
            if (!self) return;
            if (!body) {
                fnd::log(std::string(kErrorPrefix) + "could not load " + address);
            } else if (!self->stoppedForGood) {
                Entry entry(*self, Caller::Page);
                if (duk_peval_lstring(self->context, body->data(), body->size()) != 0) self->reportError();
                else duk_pop(self->context);
            }
            self->runScripts(scripts, next + 1, done);
        });
        return;
    }
    fire("ready", 0, std::nullopt);
    fire("load", 0, std::nullopt);
    if (done) done();
}

// A script's source resolves against the base in force where the script stands: the page's own
// address before the first <base href>.
std::string ScriptEngine::Impl::sourceAddress(const PageScript& script) const {
    const fnd::Url& own = page.documentURL();
    const auto base = script.base.empty() ? std::optional<fnd::Url>(own) : fnd::Url::resolve(script.base, own);
    const auto url = fnd::Url::resolve(script.source, base ? *base : own);
    return url ? url->absoluteString() : script.source;
}

// ---- ScriptEngine ----

ScriptEngine::ScriptEngine(HtmlPage& page, ScriptHost& host, Limits limits)
    : impl_(std::make_shared<Impl>(page, host, limits)) {
    page.setChangeLayoutRunner([weak = std::weak_ptr<Impl>(impl_)](const std::function<void()>& layOut) {
        if (const auto impl = weak.lock()) {
            impl->runChangeLayout(layOut);
        } else {
            layOut();
        }
    });
}

ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::runPage(std::vector<PageScript> scripts, std::function<void()> done) {
    // Without scripts nothing on the page listens to its events: the engine is not set up until
    // something asks for it.
    if (scripts.empty() && !impl_->started) {
        impl_->loadedBeforeStart = true;
        if (done) done();
        return;
    }
    impl_->start();
    if (!impl_->context) {
        if (done) done();
        return;
    }
    impl_->runScripts(std::make_shared<std::vector<PageScript>>(std::move(scripts)), 0, std::move(done));
}

std::string ScriptEngine::evaluate(const std::string& source) {
    impl_->start();
    if (!impl_->context) return "";
    auto keep = impl_;
    Impl::Entry entry(*impl_, Impl::Caller::App);
    if (duk_peval_lstring(impl_->context, source.data(), source.size()) != 0) {
        impl_->reportError();
        return "";
    }
    return impl_->resultText();
}

void ScriptEngine::runLinkScript(const std::string& source) {
    if (impl_->stoppedForGood) return;
    impl_->start();
    if (!impl_->context) return;
    auto keep = impl_;
    Impl::Entry entry(*impl_, Impl::Caller::Page);
    if (duk_peval_lstring(impl_->context, source.data(), source.size()) != 0) impl_->reportError();
    else duk_pop(impl_->context);
}

bool ScriptEngine::click(const std::shared_ptr<litehtml::element>& element) {
    // Before the engine started no script ran: no handler listens.
    if (!element || !impl_->started) return true;
    const auto id = impl_->dom.idOf(element);
    const auto answer = impl_->fire("click", static_cast<double>(id), std::nullopt);
    return !answer || *answer != "false";
}

}  // namespace ui::script
