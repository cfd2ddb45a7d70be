#pragma once

#include "platform/foundation/JsonFwd.h"

#include <optional>
#include <string>

// How the football statistics records read one value: a field that the file does not give in
// the expected form stays absent.
namespace football_reading {

// A text; anything else (a number, null, absent) gives none.
std::optional<std::string> text(const fnd::Json& value);
// Any value but null as its text (a text as it is, a number as its decimal text); null gives none.
std::optional<std::string> textOfAny(const fnd::Json& value);

}  // namespace football_reading
