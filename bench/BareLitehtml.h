#pragma once

#include "platform/ui/web/PageContainer.h"

#include <litehtml/litehtml.h>

namespace bench {

// The litehtml context a bare litehtml run makes its documents in: the web view's own master
// style sheet, loaded once.
inline litehtml::context& bareContext() {
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(ui::pageMasterStyleSheet());
        return made;
    }();
    return context;
}

}  // namespace bench
