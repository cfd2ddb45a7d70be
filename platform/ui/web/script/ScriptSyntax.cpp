/*
 * Checks a script's syntax by compiling it in a throwaway Duktape heap, apart from any page's
 * engine.
 */
#include "platform/ui/web/script/ScriptSyntax.h"

#include <duktape.h>

#include <memory>

namespace ui::script {

std::optional<std::string> scriptSyntaxError(const std::string& source) {
    const std::unique_ptr<duk_context, void (*)(duk_context*)> heap(duk_create_heap_default(),
                                                                   [](duk_context* ctx) { duk_destroy_heap(ctx); });
    if (!heap) return std::string("the script engine could not start");
    duk_context* ctx = heap.get();
    // Compiling only: nothing of the script runs.
    if (duk_pcompile_lstring(ctx, 0, source.data(), source.size()) == 0) return std::nullopt;
    // The failed compile left its error on top of the stack; the text is copied before the heap
    // owning it goes.
    return std::string(duk_safe_to_string(ctx, -1));
}

}  // namespace ui::script
