#include "platform/ui/alert/PresentationOrder.h"

namespace ui {

std::uint64_t nextPresentationOrder() {
    // Main thread only, like the alerts and sheets that ask for it.
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace ui
