#pragma once

// The floats of a page. litehtml places every float against the floats before it in its block,
// and every line against all of them: the cost of a layout grows with about the cube of their
// number (4,000 floats took 29 s at every layout). The first kMaximumFloats of a page (in
// document order) float; those after them are laid out where they stand, as if they did not
// float. Included by the web view's .cpp files only (it brings litehtml).
#include <litehtml/litehtml.h>

#include <cstddef>

namespace ui {

constexpr std::size_t kMaximumFloats = 500;

// Makes the elements of `root`'s tree that float past the first `maximum` (in document order;
// what is not displayed is not counted) not float. Their styles make them float again when they
// are styled anew, so it runs before every layout. Returns the number that float.
std::size_t keepFloatsWithin(const litehtml::element::ptr& root, std::size_t maximum = kMaximumFloats);

}  // namespace ui
