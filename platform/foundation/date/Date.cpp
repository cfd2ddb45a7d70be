/*
 * Reads the current instant from whichever clock Clock::current() gives.
 */
#include "platform/foundation/date/Date.h"

#include "platform/foundation/Clock.h"

namespace fnd {

Date Date::now() { return Date(Clock::current().now()); }

}  // namespace fnd
