#pragma once

#include <string>
#include <string_view>

namespace fnd {

// The public suffix list (names under which anyone may register a name of their own: "com",
// "co.uk", "github.io"), as the system's list has it.

// True when `domain` (lowercase, without a leading dot) is such a suffix. A name under a
// top-level name the list does not know counts as registrable below that name.
bool isPublicSuffix(std::string_view domain);

// The name a registrant holds that `domain` lies in ("a.b.quorvex.test" -> "quorvex.test"); the
// domain itself when there is none (an address, a suffix).
std::string registrableDomain(std::string_view domain);

}  // namespace fnd
