#pragma once

#include <string>

namespace fnd {

// Localised texts of the resource folder: a table NAME is the file NAME.strings, lines of
// "key" = "value"; with /* */ and // comments and the escapes \" \\ \n \t. Each table is read
// once (per resource folder).
class StringTable {
public:
    // The table's value for `key`; when the table (or the entry) is missing, `defaultValue`
    // unless it is empty, else the key itself.
    static std::string localizedString(const std::string& key, const std::string& table,
                                       const std::string& defaultValue = "");

    // Forgets the tables read so far.
    static void resetForTesting();
};

}  // namespace fnd
