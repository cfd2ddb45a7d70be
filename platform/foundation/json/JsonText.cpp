/*
 * Parses JSON text into a value and writes values back as compact, pretty or descriptive text.
 * Parsing first scans the raw text for nesting depth and only then runs the library's parser,
 * turning its exceptions into none plus a message. On the way out, the library does the escaping
 * for all layouts through scalarText, while PrettyWriter adds only line breaks, indents and
 * separators.
 */
#include "platform/foundation/json/JsonText.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/format/NumberText.h"

namespace fnd {

namespace {

// Deepest nesting of objects and arrays in `text`, strings skipped. Stops counting
// once past `limit`, so a hostile input cannot make the parser recurse deeply later.
bool nestingWithin(std::string_view text, int limit) {
    // Counts brackets without checking that they match; syntax is left to the parser.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so the quote in \" does not end the string. A
            // backslash at the very end moves `i` past the size and the loop stops.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // A depth equal to `limit` passes; one more level fails.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::string scalarText(const Json& value) {
    // No indent, non-ASCII kept, and bad UTF-8 replaced; the library's default handler would throw
    // on it. Containers work too, which dumpJson relies on.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes the platform's pretty layout; scalars and keys are escaped by the library.
class PrettyWriter {
public:
    explicit PrettyWriter(std::string& out) : out_(out) {}

    // Starts at the current position and adds no final line break, so the caller places the value.
    // Recurses once per nesting level.
    void write(const Json& value, int depth) {
        if (value.is_object() && !value.empty()) {
            out_ += "{\n";
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                startItem(first, depth + 1);
                // `key_` is shared by all levels, which works because it is written out before the
                // recursion below overwrites it.
                key_.get_ref<std::string&>() = key;
                out_ += scalarText(key_);
                out_ += " : ";
                write(member, depth + 1);
            }
            endContainer(depth, '}');
        } else if (value.is_array() && !value.empty()) {
            out_ += "[\n";
            bool first = true;
            for (const auto& element : value) {
                startItem(first, depth + 1);
                write(element, depth + 1);
            }
            endContainer(depth, ']');
        } else {
            // Empty containers land here too and come out as "{}" or "[]".
            out_ += scalarText(value);
        }
    }

private:
    void indent(int level) { out_.append(static_cast<size_t>(level) * 2, ' '); }

    void startItem(bool& first, int level) {
        // The comma goes before each item but the first, so none trails the last.
        if (!first) out_ += ",\n";
        first = false;
        indent(level);
    }

    void endContainer(int depth, char close) {
        out_ += '\n';
        indent(depth);
        out_ += close;
    }

    std::string& out_;
    // Must hold a string from the start, or get_ref<std::string&> would throw.
    Json key_ = std::string();
};

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string* error) {
    if (text.empty()) {
        if (error) *error = "empty JSON text";
        return std::nullopt;
    }
    // Must precede the parse, so that no value deeper than the limit is ever built from text.
    if (!nestingWithin(text, kMaxJsonDepth)) {
        if (error) *error = "JSON text nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.data(), text.data() + text.size());
    } catch (const Json::exception& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

std::string dumpJson(const Json& value) { return scalarText(value); }

std::string dumpJsonPretty(const Json& value) {
    std::string out;
    PrettyWriter(out).write(value, 0);
    return out;
}

std::string jsonDescription(const Json& value) {
    switch (value.type()) {
    // Unquoted and unescaped at the top level only: inside a container the same string is quoted,
    // null prints as null and booleans as true or false.
    case Json::value_t::string: return value.get_ref<const std::string&>();
    case Json::value_t::boolean: return numberText(value.get<bool>());
    case Json::value_t::number_integer: return numberText(value.get<long long>());
    case Json::value_t::number_unsigned: return numberText(value.get<unsigned long long>());
    case Json::value_t::number_float: return numberText(value.get<double>());
    case Json::value_t::null: return "<null>";
    default: return dumpJsonPretty(value);
    }
}

}  // namespace fnd
