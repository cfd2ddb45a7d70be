/*
 * Compares texts by bringing both sides to the same folded UTF-16 form with ICU and then matching
 * code units. fold does this for each public function; finds adds the rule that a match may not
 * cut a letter off from its marks.
 */
#include "platform/foundation/text/TextComparison.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace fnd {

namespace {

// Accents and other marks that sit on a letter (what "ignoring diacritics" drops).
bool isDiacritic(UChar32 c) {
    // Spacing marks are not counted here, so they survive when diacritics are ignored; isMark adds
    // them for the boundary test.
    const int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
}

bool isMark(UChar32 c) { return isDiacritic(c) || u_charType(c) == U_COMBINING_SPACING_MARK; }

icu::UnicodeString withoutDiacritics(const icu::UnicodeString& text) {
    icu::UnicodeString out;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        if (!isDiacritic(c)) out.append(c);
        // Moves by one or two units, so a surrogate pair is not split.
        i += U16_LENGTH(c);
    }
    return out;
}

icu::UnicodeString decomposed(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    // On failure the text is compared as it is instead of being lost.
    if (U_FAILURE(status)) return text;
    icu::UnicodeString out = nfd->normalize(text, status);
    return U_SUCCESS(status) ? out : text;
}

icu::UnicodeString fold(std::string_view text, TextFolding folding) {
    // Decomposing first makes a single "é" equal to "e" plus a combining accent.
    icu::UnicodeString value =
        decomposed(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
    if (folding.ignoreCase) {
        value.foldCase();
        // Folding may map to characters that decompose further; keep the text decomposed.
        value = decomposed(value);
    }
    // Works only on decomposed text: a precomposed "é" is one letter with no mark to drop.
    if (folding.ignoreDiacritics) value = withoutDiacritics(value);
    return value;
}

// A match must end on a character boundary: "e" is not found in "é" (e + accent) when accents count.
bool endsOnCharacterBoundary(const icu::UnicodeString& text, int32_t end) {
    return end >= text.length() || !isMark(text.char32At(end));
}

bool finds(const icu::UnicodeString& text, const icu::UnicodeString& part, bool atStartOnly) {
    // A part made only of marks is not empty to the caller but can be after folding.
    if (part.isEmpty()) return false;
    // A rejected match does not end the search: looking for "e" in "éel" skips the first, followed
    // by its accent, and accepts the second.
    for (int32_t at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
        // Matches come left to right, so once one lies past 0 no later one can be a prefix.
        if (atStartOnly && at != 0) return false;
        if (endsOnCharacterBoundary(text, at + part.length())) return true;
    }
    return false;
}

}  // namespace

std::string foldedText(std::string_view text, TextFolding folding) {
    std::string out;
    fold(text, folding).toUTF8String(out);
    return out;
}

bool containsFolded(std::string_view text, std::string_view part, TextFolding folding) {
    return !part.empty() && finds(fold(text, folding), fold(part, folding), false);
}

bool hasPrefixFolded(std::string_view text, std::string_view prefix, TextFolding folding) {
    return !prefix.empty() && finds(fold(text, folding), fold(prefix, folding), true);
}

bool equalsFolded(std::string_view a, std::string_view b, TextFolding folding) {
    return fold(a, folding) == fold(b, folding);
}

}  // namespace fnd
