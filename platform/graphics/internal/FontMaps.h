#pragma once

// Each thread lays out text with its own Pango font map (Pango's font maps are not shared between
// threads). Included by graphics .cpp files only.

#include <pango/pango.h>

namespace gfx::text {

// This thread's font map: the one prepared for it by startPreparingFonts() once that is done,
// else Pango's default for the thread.
PangoFontMap* threadFontMap();

// Sets up a context as every layout of the program needs it: unhinted metrics and unrounded glyph
// positions (so sizes do not depend on the bitmap scale), Simplified Chinese as the language.
void configureContext(PangoContext* context);

}  // namespace gfx::text
