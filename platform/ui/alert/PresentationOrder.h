#pragma once

#include <cstdint>

namespace ui {

// A number that grows with every alert or sheet shown, so that the one shown last can be drawn
// on top whichever kind it is.
std::uint64_t nextPresentationOrder();

}  // namespace ui
