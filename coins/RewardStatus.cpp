/*
 * Reads a reply's status as a boolean, with false for a reply that has no readable one.
 */
#include "coins/RewardStatus.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonReading.h"

bool rewardStatusOf(const fnd::Json& reply) {
    if (!reply.is_object()) return false;
    const auto status = reply.find("status");
    return status != reply.end() && fnd::jsonAsBool(*status).value_or(false);
}
