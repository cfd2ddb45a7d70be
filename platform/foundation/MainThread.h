#pragma once

#include "platform/foundation/RunLoop.h"

#include <cstdio>
#include <cstdlib>

namespace fnd {

// Views and controllers live on the main loop's thread. A call from another thread aborts
// with the place it came from; use it through QV_CHECK_MAIN_THREAD, which release builds
// (NDEBUG) leave out.
inline void checkMainThread(const char* file, int line) {
    if (RunLoop::isMainThread()) return;
    std::fprintf(stderr, "%s:%d: main-thread-only code called from another thread\n", file, line);
    std::abort();
}

}  // namespace fnd

#ifdef NDEBUG
#define QV_CHECK_MAIN_THREAD() ((void)0)
#else
#define QV_CHECK_MAIN_THREAD() ::fnd::checkMainThread(__FILE__, __LINE__)
#endif
