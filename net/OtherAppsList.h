#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>

// Posts `form` to the site's list of other applications' schemes. An answer that decodes,
// decrypts and parses to a dictionary is stored (AppConfig::kSchemeFileName) and handed to the
// configuration current when it arrives; any other answer changes nothing.
void requestOtherAppsList(const std::string& url, const fnd::Json& form);
