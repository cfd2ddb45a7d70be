#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>
#include <string_view>

// Operations on any object.

// The object's memory address as text ("0x...").
std::string address(const void* object);
// Names an operation and its parameter without calling anything (kept for callers that only
// probe an object); it has no effect.
void callSelectorWithSelString(const void* object, std::string_view selString, const fnd::Json& paramObj);
