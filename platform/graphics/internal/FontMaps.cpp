#include "platform/graphics/internal/FontMaps.h"

#include "platform/graphics/FontPreparation.h"
#include "platform/graphics/internal/PangoText.h"

#include <future>
#include <mutex>
#include <thread>

namespace gfx::text {

namespace {

// The font map being prepared for the thread that asked for it.
struct Preparation {
    std::mutex mutex;
    bool started = false;
    std::thread::id owner;
    std::future<PangoFontMap*> map;
};

Preparation& preparation() {
    static Preparation shared;
    return shared;
}

// Whether this thread has settled on its font map (fonts are laid out with it from then on).
thread_local bool threadMapChosen = false;

// A font map that has read the font configuration and opened the regular text face, by laying out
// a line the way the program's own layouts do.
PangoFontMap* prepareFontMap() {
    PangoFontMap* map = pango_cairo_font_map_new();
    const GObjectPtr<PangoContext> context(pango_font_map_create_context(map));
    configureContext(context.get());
    const GObjectPtr<PangoLayout> layout(pango_layout_new(context.get()));
    pango_layout_set_font_description(layout.get(), describe(Font::systemFont(15)).get());
    pango_layout_set_text(layout.get(), "直播 Live 0:0", -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return map;
}

// The map prepared for this thread, waiting for it if it is not ready yet; null when none was.
PangoFontMap* takePreparedMap() {
    Preparation& shared = preparation();
    std::future<PangoFontMap*> pending;
    {
        const std::lock_guard lock(shared.mutex);
        if (shared.owner != std::this_thread::get_id() || !shared.map.valid()) return nullptr;
        pending = std::move(shared.map);
    }
    return pending.get();
}

PangoFontMap* chooseThreadMap() {
    threadMapChosen = true;
    if (PangoFontMap* prepared = takePreparedMap()) {
        // The thread's default from now on, which holds its own reference.
        pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(prepared));
        g_object_unref(prepared);
    }
    return pango_cairo_font_map_get_default();
}

}  // namespace

PangoFontMap* threadFontMap() {
    thread_local PangoFontMap* const map = chooseThreadMap();
    return map;
}

void configureContext(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
}

}  // namespace gfx::text

namespace gfx {

void startPreparingFonts() {
    // A thread already laying out text keeps the font map it has.
    if (text::threadMapChosen) return;
    text::Preparation& shared = text::preparation();
    const std::lock_guard lock(shared.mutex);
    if (shared.started) return;
    shared.started = true;
    shared.owner = std::this_thread::get_id();
    shared.map = std::async(std::launch::async, text::prepareFontMap);
}

}  // namespace gfx
