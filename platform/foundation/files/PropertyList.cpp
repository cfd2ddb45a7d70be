/*
 * Converts between Json values and property lists through libplist's node trees. Writing builds a
 * whole tree from the value, serialises it and passes the bytes to AtomicFile; one value that has
 * no property-list form fails the whole tree. Reading checks the bytes against the limits before
 * the library parses them, then converts the tree back. Dates travel as a one-entry object under a
 * reserved key, and both directions share one depth limit. Library memory is held by owning
 * pointers, so early returns free it.
 */
#include "platform/foundation/files/PropertyList.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/files/AtomicFile.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/files/PropertyListLimits.h"
#include "platform/foundation/text/Unicode.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>

namespace fnd {

namespace {

constexpr int kMaxDepth = PropertyListLimits::kMaxDepth;
constexpr const char* kDateKey = "$date";
// Property-list dates count from 2001-01-01 00:00:00 UTC.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

struct NodeDeleter {
    // Frees the node with everything attached below it, so only a tree's root, or a node not yet
    // attached, may be held in a Node.
    void operator()(void* node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Strings handed out by libplist, released with free().
struct MallocDeleter {
    void operator()(void* memory) const { std::free(memory); }
};
using CString = std::unique_ptr<char, MallocDeleter>;

// Whether `text` is well-formed UTF-8 without NUL characters: the only texts a property list holds.
bool isPropertyListText(const std::string& text) {
    return text.find('\0') == std::string::npos && isValidUtf8(text);
}

// A text read from a file, as a property list can hold it: up to a NUL (as a C reader sees it),
// each ill-formed UTF-8 byte replaced with U+FFFD. Kept as read, such a text could never be
// written back, and nor could anything stored beside it.
std::string propertyListTextRead(std::string_view text) {
    // Without a NUL, find gives npos and the whole text stays.
    text = text.substr(0, text.find('\0'));
    if (isValidUtf8(text)) return std::string(text);
    std::string repaired;
    repaired.reserve(text.size() + 8);
    // nextCodePoint moves offset on itself. The text can grow, since U+FFFD takes three bytes
    // where one bad byte stood.
    for (std::size_t offset = 0; offset < text.size();) {
        appendUtf8(repaired, nextCodePoint(text, offset).value_or(U'\uFFFD'));
    }
    return repaired;
}

// Control characters that XML 1.0 cannot carry (or, for CR, carry unchanged).
bool fitsXml(const std::string& text) {
    for (const char c : text) {
        // Cast first: where char is signed, the bytes of non-ASCII UTF-8 are negative and would
        // count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') return false;
    }
    return true;
}

// Walks keys as well as values. Binary values need no look, as XML carries them in Base64.
bool textsFitXml(const Json& value) {
    if (value.is_string()) return fitsXml(value.get_ref<const std::string&>());
    if (value.is_array()) {
        for (const Json& item : value) {
            if (!textsFitXml(item)) return false;
        }
    }
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            if (!fitsXml(key) || !textsFitXml(item)) return false;
        }
    }
    return true;
}

Node toNode(const Json& value, int depth);

// Splits the time into whole seconds and microseconds since 2001. Null for a time that is not
// finite or whose seconds do not fit in 32 bits, about 68 years either side of 2001.
Node dateNode(double secondsSince1970) {
    const double sinceReference = secondsSince1970 - kSecondsFrom1970To2001;
    if (!std::isfinite(sinceReference)) return nullptr;
    // Rounds down, so that the microseconds are not negative before 2001: 978307199.75 gives
    // -0.25, hence whole -1 and micro 750000.
    double whole = std::floor(sinceReference);
    double micro = std::round((sinceReference - whole) * 1e6);
    // Rounding can reach a full second: a fraction of 0.9999999 gives 1000000, which is carried
    // into whole, as micro must stay below a million.
    if (micro >= 1e6) {
        whole += 1;
        micro = 0;
    }
    // Tested after the carry, which may itself step over the limit, and before the cast, which is
    // undefined for a value out of range.
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max()) {
        return nullptr;
    }
    return Node(plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(micro)));
}

// One key or item that cannot be stored fails the dictionary; the children attached so far are
// freed with it.
Node dictionaryNode(const Json& object, int depth) {
    Node dictionary(plist_new_dict());
    for (const auto& [key, item] : object.items()) {
        if (!isPropertyListText(key)) return nullptr;
        Node child = toNode(item, depth + 1);
        if (!child) return nullptr;
        // The dictionary owns the child from here; without release() it would be freed twice.
        plist_dict_set_item(dictionary.get(), key.c_str(), child.release());
    }
    return dictionary;
}

Node arrayNode(const Json& array, int depth) {
    Node list(plist_new_array());
    for (const Json& item : array) {
        Node child = toNode(item, depth + 1);
        if (!child) return nullptr;
        plist_array_append_item(list.get(), child.release());
    }
    return list;
}

Node dataNode(const Json::binary_t& bytes) {
    // An empty vector's data() may be null, so the library gets a valid address with length 0
    // instead.
    static const char empty = 0;
    const char* data = bytes.empty() ? &empty : reinterpret_cast<const char*>(bytes.data());
    return Node(plist_new_data(data, bytes.size()));
}

Node toNode(const Json& value, int depth) {
    // The root has depth 0. The bound keeps deep nesting from exhausting the stack.
    if (depth > kMaxDepth) return nullptr;
    switch (value.type()) {
        case Json::value_t::object:
            // Must come before the dictionary case, since a date is also a JSON object.
            if (PropertyList::isDate(value)) return dateNode(*PropertyList::dateSeconds(value));
            return dictionaryNode(value, depth);
        case Json::value_t::array:
            return arrayNode(value, depth);
        case Json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            return isPropertyListText(text) ? Node(plist_new_string(text.c_str())) : nullptr;
        }
        case Json::value_t::boolean:
            return Node(plist_new_bool(value.get<bool>() ? 1 : 0));
        case Json::value_t::number_integer:
            // The cast keeps the bits: -1 is handed over as 18446744073709551615, and casting
            // those bits back, as fromScalar does, gives -1.
            return Node(plist_new_uint(static_cast<std::uint64_t>(value.get<std::int64_t>())));
        case Json::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            // Larger numbers would read back negative through fromScalar's signed cast:
            // 9223372036854775808 would become -9223372036854775808.
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return nullptr;
            return Node(plist_new_uint(number));
        }
        case Json::value_t::number_float:
            return Node(plist_new_real(value.get<double>()));
        case Json::value_t::binary:
            return dataNode(value.get_binary());
        case Json::value_t::null:
        case Json::value_t::discarded:
            // A property list has no null here; the value is refused rather than silently left
            // out.
            return nullptr;
    }
    return nullptr;
}

std::optional<Json> fromNode(plist_t node, int depth);

std::optional<Json> fromDictionary(plist_t node, int depth) {
    Json object = Json::object();
    // Appended straight to the ordered map's list: its own insert searches every key (quadratic
    // for large dictionaries). `seen` keeps a repeated key (a damaged file) from appearing twice.
    auto& entries = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    std::unordered_set<std::string> seen;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    const std::unique_ptr<void, MallocDeleter> ownedIterator(iterator);
    for (;;) {
        char* rawKey = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iterator, &rawKey, &item);
        const CString key(rawKey);
        if (!item) return object;
        if (!key) return std::nullopt;
        auto converted = fromNode(item, depth + 1);
        if (!converted) return std::nullopt;
        std::string name = propertyListTextRead(key.get());
        if (seen.insert(name).second) {
            entries.emplace_back(std::move(name), std::move(*converted));
        } else {
            // The later value wins but keeps the first one's place. Different keys can also meet
            // here once their bad bytes have been replaced.
            object[name] = std::move(*converted);
        }
    }
}

std::optional<Json> fromArray(plist_t node, int depth) {
    Json array = Json::array();
    const std::uint32_t count = plist_array_get_size(node);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto converted = fromNode(plist_array_get_item(node, i), depth + 1);
        if (!converted) return std::nullopt;
        array.push_back(std::move(*converted));
    }
    return array;
}

std::optional<Json> fromScalar(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            // Not plist_get_string_val: the library asserts (and aborts) when a damaged file's
            // text holds a NUL.
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            if (!text) return std::nullopt;
            return Json(propertyListTextRead(std::string_view(text, static_cast<std::size_t>(length))));
        }
        case PLIST_BOOLEAN: {
            std::uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return Json(flag != 0);
        }
        case PLIST_UINT: {
            std::uint64_t number = 0;
            plist_get_uint_val(node, &number);
            return Json(static_cast<std::int64_t>(number));
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return Json(number);
        }
        case PLIST_DATA: {
            char* raw = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &raw, &length);
            const CString data(raw);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.get());
            return Json::binary(bytes ? Bytes(bytes, bytes + length) : Bytes());
        }
        case PLIST_DATE: {
            std::int32_t seconds = 0;
            std::int32_t micro = 0;
            plist_get_date_val(node, &seconds, &micro);
            // Reverses dateNode: seconds -1 and micro 750000 give 978307199.75.
            return PropertyList::date(seconds + micro / 1e6 + kSecondsFrom1970To2001);
        }
        default:
            // Other node types, such as UIDs, have no Json form here and make the whole parse
            // fail.
            return std::nullopt;
    }
}

std::optional<Json> fromNode(plist_t node, int depth) {
    if (!node || depth > kMaxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_DICT:
            return fromDictionary(node, depth);
        case PLIST_ARRAY:
            return fromArray(node, depth);
        default:
            return fromScalar(node);
    }
}

// Files need a dictionary or list at the top; a date is an object in Json but a single value in a
// property list.
bool isContainerRoot(const Json& value) {
    return value.is_array() || (value.is_object() && !PropertyList::isDate(value));
}

}  // namespace

// Builds the full tree and discards it, so this costs as much as a real conversion and agrees with
// serialize() on which values convert.
bool PropertyList::isPropertyList(const Json& value) { return toNode(value, 0) != nullptr; }

std::optional<Bytes> PropertyList::serialize(const Json& value, PropertyListFormat format) {
    const Node node = toNode(value, 0);
    if (!node) return std::nullopt;
    char* raw = nullptr;
    std::uint32_t length = 0;
    if (format == PropertyListFormat::xml) {
        plist_to_xml(node.get(), &raw, &length);
    } else {
        plist_to_bin(node.get(), &raw, &length);
    }
    const CString output(raw);
    if (!output) return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(output.get());
    return Bytes(bytes, bytes + length);
}

std::optional<Json> PropertyList::parse(std::string_view bytes) {
    if (bytes.empty() || !withinPropertyListLimits(bytes)) return std::nullopt;
    // Told apart as the limits' scan told them apart.
    const auto length = static_cast<std::uint32_t>(bytes.size());
    plist_t raw = nullptr;
    if (bytes.starts_with(kBinaryPropertyListHeader)) {
        plist_from_bin(bytes.data(), length, &raw);
    } else {
        plist_from_xml(bytes.data(), length, &raw);
    }
    const Node root(raw);
    if (!root) return std::nullopt;
    return fromNode(root.get(), 0);
}

std::optional<Json> PropertyList::parse(const Bytes& bytes) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<Json> PropertyList::read(const std::filesystem::path& path) {
    // One byte past the limit is enough to refuse a larger file.
    const auto contents = FileSystem::readFile(path, PropertyListLimits::kMaxBytes + 1);
    if (!contents) return std::nullopt;
    auto root = parse(*contents);
    if (!root || !isContainerRoot(*root)) return std::nullopt;
    return root;
}

std::optional<Json> PropertyList::readDictionary(const std::filesystem::path& path) {
    auto root = read(path);
    // read() already refused dates, so an object here is a real dictionary.
    return root && root->is_object() ? root : std::nullopt;
}

std::optional<Json> PropertyList::readList(const std::filesystem::path& path) {
    auto root = read(path);
    return root && root->is_array() ? root : std::nullopt;
}

bool PropertyList::write(const std::filesystem::path& path, const Json& root, PropertyListFormat format,
                         mode_t mode) {
    if (!isContainerRoot(root)) return false;
    // XML would lose or break such texts, so the file becomes binary whatever was asked; parse()
    // tells the two apart by the header.
    if (format == PropertyListFormat::xml && !textsFitXml(root)) format = PropertyListFormat::binary;
    const auto bytes = serialize(root, format);
    return bytes && AtomicFile::write(path, *bytes, mode);
}

Json PropertyList::date(double secondsSince1970) { return Json{{kDateKey, secondsSince1970}}; }

bool PropertyList::isDate(const Json& value) {
    // Exactly one entry with a numeric value counts: {"$date": "x"} and {"$date": 1, "a": 2}
    // remain ordinary dictionaries.
    if (!value.is_object() || value.size() != 1) return false;
    const auto found = value.find(kDateKey);
    return found != value.end() && found->is_number();
}

std::optional<double> PropertyList::dateSeconds(const Json& value) {
    if (!isDate(value)) return std::nullopt;
    return value.find(kDateKey)->get<double>();
}

}  // namespace fnd
