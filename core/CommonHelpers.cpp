/*
 * A set of small stateless helpers that test, measure and convert values: JSON lookups, text
 * checks, a file check in the image cache folder, and keyed archiving. The helpers keep nothing
 * between calls and don't depend on each other. Bad input is answered with an empty optional,
 * false or 0.
 */
#include "core/Common.h"

#include "core/StripNulls.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/Unicode.h"
#include "platform/foundation/text/Uuid.h"

#include <cctype>

// An index equal to the size is already out of range: index 3 in an array of 3 gives no result. An
// element that is JSON null still counts as found, so callers must tell it apart from an empty
// optional.
std::optional<fnd::Json> Common::getObjInArray(const fnd::Json& array, long long index) {
    if (!array.is_array() || index < 0 || static_cast<unsigned long long>(index) >= array.size()) return std::nullopt;
    return array[static_cast<std::size_t>(index)];
}

bool Common::error404TypeWithData(const fnd::Json& data) {
    // The whole value is turned into text first, so the phrase counts wherever it stands, even
    // deep inside nested data.
    return fnd::stringWithFormat("%@", data).find("404 Not Found") != std::string::npos;
}

bool Common::isFileExist(std::string_view name) {
    // Names come from callers that may pass server texts: never look outside the folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos) {
        // An empty name would stand for the folder itself. The ".." test looks at the whole name,
        // so "a..b.png" is refused too.
        return false;
    }
    return fnd::FileSystem::exists(fnd::AppFolders::resources() / "sources" / "imgCache" / std::string(name));
}

std::string Common::uuid() { return fnd::makeUuidString(); }

// Measures display width rather than characters: a UTF-16 unit up to 0xFF counts 1, any other 2.
// "a中" gives 1 + 2 = 3, and a character stored as a surrogate pair gives 4. Text that can't be
// converted gives 0.
std::size_t Common::lengthCharNumber(std::string_view text) {
    const auto units = fnd::utf8ToUtf16(text);
    if (!units) return 0;
    std::size_t length = 0;
    for (const char16_t unit : *units) length += unit <= 0xFF ? 1 : 2;
    return length;
}

// Returns text, not a truth value, so don't use it as a condition.
std::string Common::isEmptyStr(const fnd::Json& value) { return stripNullWithString(value); }

// Accepts optional blanks, one optional sign, at least one digit and optional blanks, up to the
// very end. " +12 " passes; "", "+", "+ 1" and "12a" fail. Only the form is tested, so a number
// too large for an integer type passes as well.
bool Common::isPureInt(std::string_view text) {
    // The cast matters: isspace and isdigit are undefined for negative char values, which the
    // bytes of non-ASCII text can be.
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t index = 0;
    while (index < text.size() && isBlank(text[index])) ++index;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) ++index;
    const std::size_t digitsStart = index;
    while (index < text.size() && std::isdigit(static_cast<unsigned char>(text[index]))) ++index;
    if (index == digitsStart) return false;
    // The scanner skips blanks before it tells whether it stands at the end.
    while (index < text.size() && isBlank(text[index])) ++index;
    return index == text.size();
}

// Both this and unArchiverWithData hand the key on unchanged, so a pair of calls has to agree on
// it.
std::optional<fnd::Bytes> Common::archiverWitnObj(const fnd::Json& obj, const std::string& key) {
    return fnd::KeyedArchive::archiveValue(obj, key);
}

std::optional<fnd::Json> Common::unArchiverWithData(const fnd::Bytes& data, const std::string& key) {
    return fnd::KeyedArchive::unarchiveValue(data, key);
}
