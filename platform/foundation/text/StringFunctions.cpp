/*
 * Trims, splits, replaces and matches UTF-8 text, giving new strings. Trimming decodes whole code
 * points inwards from both ends, because a set holds code points. The other functions compare
 * bytes, which is enough for well-formed UTF-8: one character's bytes cannot match in the middle
 * of another.
 */
#include "platform/foundation/text/StringFunctions.h"

#include "platform/foundation/text/Unicode.h"

namespace fnd {

namespace {

// The byte offset after the leading members of `set`.
std::size_t leadingEnd(std::string_view text, const CharacterSet& set) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t next = offset;
        const auto c = nextCodePoint(text, next);
        // An ill-formed byte ends the trim and stays in the text; `offset` has not moved past it.
        if (!c || !set.contains(*c)) break;
        offset = next;
    }
    return offset;
}

// The byte offset where the trailing members of `set` begin (never before `floor`).
std::size_t trailingStart(std::string_view text, const CharacterSet& set, std::size_t floor) {
    std::size_t end = text.size();
    while (end > floor) {
        // Steps back over continuation bytes (10xxxxxx) to the lead byte, at most four bytes in
        // all.
        std::size_t start = end - 1;
        while (start > floor && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4) --start;
        std::size_t next = start;
        const auto c = nextCodePoint(text, next);
        // The decoded character must end exactly at `end`. For the bytes C3 A9 80 the step back
        // reaches C3, but "é" ends one byte early, so the stray 80 stops the trim.
        if (!c || next != end || !set.contains(*c)) break;
        end = start;
    }
    return end;
}

}  // namespace

std::string trim(std::string_view text, const CharacterSet& set) {
    const std::size_t begin = leadingEnd(text, set);
    // Starting the floor at `begin` keeps `end` from falling below it: three spaces give 3 and 3,
    // an empty result.
    const std::size_t end = trailingStart(text, set, begin);
    return std::string(text.substr(begin, end - begin));
}

std::string trimWhitespace(std::string_view text) { return trim(text, CharacterSet::whitespace()); }

std::string trimWhitespaceAndNewlines(std::string_view text) {
    return trim(text, CharacterSet::whitespaceAndNewlines());
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator is found at every position without moving `start`, so the loop below
    // would not end.
    if (separator.empty()) return {std::string(text)};
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        pieces.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    // The rest is added even when empty: "a," gives {"a", ""}.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string replaceAll(std::string_view text, std::string_view target, std::string_view replacement) {
    if (target.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(target); found != std::string_view::npos; found = text.find(target, start)) {
        out.append(text.substr(start, found - start)).append(replacement);
        // The search goes on in the source text after the target, so a replacement that holds the
        // target is not replaced again.
        start = found + target.size();
    }
    out.append(text.substr(start));
    return out;
}

bool hasPrefix(std::string_view text, std::string_view prefix) {
    // starts_with alone would say yes to an empty prefix.
    return !prefix.empty() && text.starts_with(prefix);
}

bool hasSuffix(std::string_view text, std::string_view suffix) { return !suffix.empty() && text.ends_with(suffix); }

bool contains(std::string_view text, std::string_view part) {
    return !part.empty() && text.find(part) != std::string_view::npos;
}

std::string asciiUppercased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace fnd
