/*
 * Holds one optional id in a function-local static, created on first use and shared by getter and
 * setter.
 */
#include "account/QVLoginOpenID.h"

namespace {
std::optional<std::string>& loginOpenIdSlot() {
    static std::optional<std::string> openId;
    return openId;
}
}  // namespace

const std::optional<std::string>& QVLoginOpenID() { return loginOpenIdSlot(); }

void setQVLoginOpenID(std::optional<std::string> openId) { loginOpenIdSlot() = std::move(openId); }
