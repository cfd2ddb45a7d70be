#pragma once

namespace ui::script {

// The page's script world written in JavaScript over the engine's native calls: document,
// elements, events, window, location, history, navigator, timers and Image. It is a function
// expression taking (global, native) and returning the function the engine calls back with
// ("timer", id), ("image", token, loaded), ("ready"), ("load") and ("click", element id).
// Its text lives in DomPrelude.js beside this header; the build embeds it (platform/ui/CMakeLists.txt).
const char* domPrelude();

}  // namespace ui::script
