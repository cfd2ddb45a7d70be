#pragma once

#include <string>

namespace ui {

// What a page's video element plays, read from the page's HTML (no script runs).
struct PageVideo {
    // The address, resolved against the page; "" when there is none.
    std::string source;
    // True when it is the first video element's own address (that element would be paused).
    bool fromVideoElement = false;
};

// The first video element's "src" when it has one; else, when there is a video element, the
// first source element's "src"; else nothing.
PageVideo firstVideoOfPage(const std::string& html, const std::string& pageURL);

}  // namespace ui
