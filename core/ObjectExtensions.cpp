/*
 * Turns an object's address into text and offers a call that discards its arguments and returns
 * without any effect.
 */
#include "core/ObjectExtensions.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"

std::string address(const void* object) { return fnd::stringWithFormat("%p", object); }

void callSelectorWithSelString(const void* object, std::string_view selString, const fnd::Json& paramObj) {
    (void)object;
    (void)selString;
    (void)paramObj;
}
