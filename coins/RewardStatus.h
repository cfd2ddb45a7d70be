#pragma once

#include "platform/foundation/JsonFwd.h"

// The "status" of a coin-service reply read as a boolean (true, a non-zero number, "true" or
// "1"); false when missing or of another kind.
bool rewardStatusOf(const fnd::Json& reply);
