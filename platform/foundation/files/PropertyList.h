#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/files/Bytes.h"
#include "platform/foundation/files/PrivateModes.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace fnd {

enum class PropertyListFormat { xml, binary };

// Property lists (XML and binary) as fnd::Json values.
//
// Value mapping, both ways:
//   dictionary <-> object (keys keep their order)      array   <-> array
//   string     <-> string                              integer <-> integer (signed 64-bit)
//   real       <-> floating-point number               true/false <-> boolean
//   data       <-> binary value (Json::binary(bytes); read back with get_binary())
//   date       <-> a one-key object {"$date": seconds since 1970-01-01 00:00:00 UTC} (a real);
//                  make one with PropertyList::date() and read it with PropertyList::dateSeconds().
//                  Dates are kept to whole seconds in XML and must lie within 1901..2069.
// Not property-list values (writing them fails): null, unsigned integers above the signed 64-bit
// range, strings or keys that are not well-formed UTF-8 or hold a NUL character, non-finite dates,
// nesting deeper than 512 levels.
// Reading maps keyed-archive UIDs and anything else outside the table to "damaged" (none), and
// refuses bytes beyond PropertyListLimits (size, nesting, a binary list's values) before parsing
// them. A text read that is not well-formed UTF-8 has each ill-formed byte replaced with U+FFFD,
// and one holding a NUL reads up to it, so that whatever is read can be written back.
class PropertyList {
public:
    // True when `value` (of any kind, containers checked throughout) can be written.
    static bool isPropertyList(const Json& value);

    // Serialises any property-list value; none when it is not one.
    static std::optional<Bytes> serialize(const Json& value, PropertyListFormat format);
    // Parses XML or binary bytes (told apart by the binary header); none when damaged or beyond
    // the limits.
    static std::optional<Json> parse(std::string_view bytes);
    static std::optional<Json> parse(const Bytes& bytes);

    // Files hold a dictionary or a list at the root. Reading gives none for a missing, damaged,
    // too large, too deeply nested or wrong-rooted file; the Dictionary/List forms also give none
    // for the other kind of root.
    static std::optional<Json> read(const std::filesystem::path& path);
    static std::optional<Json> readDictionary(const std::filesystem::path& path);
    static std::optional<Json> readList(const std::filesystem::path& path);

    // Writes a dictionary or list root atomically, as XML unless binary is asked for. Texts holding
    // control characters that XML cannot carry intact (other than tab and newline) make the file
    // binary instead, so that every reader gets them back unchanged. A root of another kind or a
    // value that is not a property list fails and leaves any old file untouched.
    // `mode` gives the file's exact permission bits (see AtomicFile).
    static bool write(const std::filesystem::path& path, const Json& root,
                      PropertyListFormat format = PropertyListFormat::xml, mode_t mode = kPrivateFileMode);

    // Date values (see the mapping above).
    static Json date(double secondsSince1970);
    static std::optional<double> dateSeconds(const Json& value);
    static bool isDate(const Json& value);
};

}  // namespace fnd
