#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>

// Operations on lists (JSON arrays); a null value stands for "no list".

// The description of every element joined with ","; "" for an empty list.
std::string string(const fnd::Json& list);
// True when both lists hold the same set of distinct elements (order and repeats ignored).
bool compareIgnoreObjectOrderWithArray(const fnd::Json& list, const fnd::Json& other);
// The elements of the list (in order, repeats kept) that the other list holds; null when the
// other list is null or this list is empty.
fnd::Json arrayForIntersectionWithOtherArray(const fnd::Json& list, const fnd::Json& other);
// The list without every element that the other list holds; null for a null list, the list
// itself for a null other list.
fnd::Json arrayForMinusWithOtherArray(const fnd::Json& list, const fnd::Json& other);
