#pragma once

#include "platform/foundation/JsonFwd.h"

#include <optional>
#include <string>

// The ranking menu takes a value only when it is text: any other value leaves the field absent.
std::optional<std::string> rankingMenuText(const fnd::Json& dic, const char* key);
