#pragma once

#include <optional>
#include <string>

// The QQ open id of the user signed in through the QQ web login: set by the login page, sent
// by comment posting, cleared by logout. Kept for the process only, never stored; none at
// launch. Main thread only.
const std::optional<std::string>& QVLoginOpenID();
void setQVLoginOpenID(std::optional<std::string> openId);
