#pragma once

#include "platform/foundation/text/StringTable.h"

#include <string>

// A caption of the refresh header or the load-more footer, through the string table
// "PullTableViewLan" (the key itself when the table has no entry).
inline std::string pullTableViewLan(const std::string& key) {
    return fnd::StringTable::localizedString(key, "PullTableViewLan", "");
}
