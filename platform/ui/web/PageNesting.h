#pragma once

#include <string>
#include <string_view>

namespace ui {

// `html` with its elements nested at most `maximumDepth` deep: elements below that depth are
// left out and their text joins the deepest kept element. A page that stays within the limit
// comes back as it was.
std::string withNestingLimited(std::string_view html, int maximumDepth);

}  // namespace ui
