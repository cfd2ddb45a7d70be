/*
 * Decodes, encodes, measures, cuts and changes the case of Unicode text. nextCodePoint and
 * appendUtf8 carry most of it: strict functions return none at the first code point that fails to
 * decode, while utf16Length and capitalized count or replace the bad byte and go on. Character
 * splitting and whole-text case changes go through ICU in UTF-16, with the root locale so that the
 * user's language does not alter the result.
 */
#include "platform/foundation/text/Unicode.h"

#include "platform/foundation/text/CharacterSet.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace fnd {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The length of a sequence led by `lead`, with the smallest code point it may encode; 0 when
// `lead` cannot start one.
struct SequenceShape {
    std::size_t length;
    char32_t minimum;
};

// The minimum exposes overlong forms: C0 AF would decode to 0x2F, below the 0x80 that two bytes
// must reach. Index 0 serves bytes that cannot lead.
SequenceShape shapeOf(unsigned char lead) {
    static constexpr char32_t kMinimumOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const std::size_t length = utf8SequenceLength(lead);
    return {length, kMinimumOfLength[length]};
}

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// UTF-16 to UTF-8 with every unpaired surrogate as U+FFFD.
std::string utf16ToUtf8Lossy(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, isSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

bool hasUnpairedSurrogate(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // A low half that belongs to a pair was skipped with its high half, so one met here
            // stands alone.
            return true;
        }
    }
    return false;
}

}  // namespace

// Looks only at the top bits. C0, C1 and F5 to F7 get a length too, and nextCodePoint turns them
// down by the value they decode to.
std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& offset) {
    if (offset >= text.size()) return std::nullopt;
    const std::size_t start = offset;
    const auto shape = shapeOf(static_cast<unsigned char>(text[start]));
    // Moved before any check, so a failure leaves the offset one byte on. Loops that carry on
    // after an error depend on this to end and to find the next lead byte.
    offset = start + 1;
    // The second test catches a sequence cut off by the end of the text, before its bytes are
    // read.
    if (shape.length == 0 || start + shape.length > text.size()) return std::nullopt;
    if (shape.length == 1) return static_cast<char32_t>(text[start]);
    // The mask keeps the payload bits of the lead: for length 3, 0x7F >> 3 is 0x0F. "中" (E4 B8 AD)
    // goes 0x4, 0x138, 0x4E2D.
    char32_t value = static_cast<unsigned char>(text[start]) & (0x7F >> shape.length);
    for (std::size_t i = 1; i < shape.length; ++i) {
        const auto byte = static_cast<unsigned char>(text[start + i]);
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (byte & 0x3F);
    }
    // Refuses overlong forms, values past the end of Unicode and surrogates, which UTF-8 may not
    // hold.
    if (value < shape.minimum || value > 0x10FFFF || isSurrogate(value)) return std::nullopt;
    offset = start + shape.length;
    return value;
}

void appendUtf8(std::string& out, char32_t c) {
    // Whatever the caller passes, what is appended is well-formed.
    if (c > 0x10FFFF || isSurrogate(c)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // "é" (0xE9) gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9; the longer forms split off six bits
        // at a time in the same way.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool isValidUtf8(std::string_view text) {
    // No step in the loop header: nextCodePoint moves the offset.
    for (std::size_t offset = 0; offset < text.size();) {
        if (!nextCodePoint(text, offset)) return false;
    }
    return true;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        const auto c = nextCodePoint(text, offset);
        if (!c) return std::nullopt;
        if (*c < 0x10000) {
            out.push_back(static_cast<char16_t>(*c));
        } else {
            // U+20000 less 0x10000 is 0x10000; its upper ten bits are 0x40 and its lower ten 0,
            // giving D840 DC00.
            out.push_back(static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::optional<std::string> utf16ToUtf8(std::u16string_view text) {
    // Checked beforehand because the lossy conversion would hide the fault; after this it has
    // nothing to replace.
    if (hasUnpairedSurrogate(text)) return std::nullopt;
    return utf16ToUtf8Lossy(text);
}

std::optional<std::string> utf16LeBytes(std::string_view text) {
    const auto units = utf8ToUtf16(text);
    if (!units) return std::nullopt;
    std::string out;
    out.reserve(units->size() * 2);
    for (const char16_t unit : *units) {
        // Low byte first whatever the machine's own byte order; no byte order mark is written.
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

std::optional<std::string> textFromUtf16LeBytes(std::string_view bytes) {
    // An odd count cannot be whole units, and the loop below reads two bytes at a time.
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(low | (high << 8)));
    }
    return utf16ToUtf8(units);
}

std::size_t utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        const auto c = nextCodePoint(text, offset);
        // An ill-formed byte counts as one unit, as U+FFFD would. "a😀" gives 1 + 2 = 3.
        length += (c && *c >= 0x10000) ? 2 : 1;
    }
    return length;
}

std::optional<std::string> substringUtf16(std::string_view text, std::size_t location, std::size_t length) {
    const auto units = utf8ToUtf16(text);
    // Written as a subtraction because location + length could overflow; the test before it keeps
    // the difference from going below zero. A location at the very end with length 0 gives "".
    if (!units || location > units->size() || length > units->size() - location) return std::nullopt;
    // The range may cut a surrogate pair, and the half left over becomes U+FFFD: the first unit of
    // "😀" alone does so.
    return utf16ToUtf8Lossy(std::u16string_view(*units).substr(location, length));
}

std::vector<std::string> composedCharacterSequences(std::string_view text) {
    std::vector<std::string> out;
    const icu::UnicodeString input = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // A failure looks the same to the caller as an empty text: no pieces.
    if (U_FAILURE(status) || !breaks) return out;
    breaks->setText(input);
    int32_t start = breaks->first();
    // Each piece starts where the last one ended, so the pieces cover the whole text and a letter
    // stays with its combining marks.
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        out.push_back(utf8(input.tempSubStringBetween(start, end)));
    }
    return out;
}

std::string uppercased(std::string_view text) {
    icu::UnicodeString value = unicode(text);
    // Full mapping, so the length can change: "ß" becomes "SS".
    return utf8(value.toUpper(icu::Locale::getRoot()));
}

std::string lowercased(std::string_view text) {
    icu::UnicodeString value = unicode(text);
    return utf8(value.toLower(icu::Locale::getRoot()));
}

std::string capitalized(std::string_view text) {
    // Only white space and newlines start a new word: "don't stop" gives "Don't Stop", and "a-b"
    // gives "A-b".
    const CharacterSet& separators = CharacterSet::whitespaceAndNewlines();
    std::string out;
    out.reserve(text.size());
    bool atWordStart = true;
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t c = nextCodePoint(text, offset).value_or(kReplacement);
        if (separators.contains(c)) {
            atWordStart = true;
            appendUtf8(out, c);
            continue;
        }
        // Maps one code point to one, so "ß" stays as it is here, unlike in uppercased. Title case
        // differs from upper case for a few letters: "ǆ" becomes "ǅ".
        appendUtf8(out, static_cast<char32_t>(atWordStart ? u_totitle(static_cast<UChar32>(c))
                                                          : u_tolower(static_cast<UChar32>(c))));
        atWordStart = false;
    }
    return out;
}

}  // namespace fnd
