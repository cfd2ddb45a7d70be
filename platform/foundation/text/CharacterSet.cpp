/*
 * Decides whether a code point belongs to a set made of three parts: class flags tested by range,
 * added characters and removed characters. The named sets are built on first use and then shared
 * by reference. adding and removing change a copy and move each character from one list to the
 * other, so the last call that names a character decides.
 */
#include "platform/foundation/text/CharacterSet.h"

#include "platform/foundation/text/Unicode.h"

#include <algorithm>

namespace fnd {

namespace {

bool isSpaceSeparator(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

template <typename Each>
void forEachCodePoint(std::string_view utf8, Each&& each) {
    // The loop has no step of its own: nextCodePoint must move offset forward even when it yields
    // nothing.
    for (std::size_t offset = 0; offset < utf8.size();) {
        if (const auto c = nextCodePoint(utf8, offset)) each(*c);
    }
}

}  // namespace

bool CharacterSet::Members::has(char32_t c) const {
    if (c < 128) return ascii.test(c);
    // The binary search relies on insert keeping this list sorted.
    return std::binary_search(others.begin(), others.end(), c);
}

void CharacterSet::Members::insert(char32_t c) {
    if (c < 128) {
        ascii.set(c);
        return;
    }
    const auto at = std::lower_bound(others.begin(), others.end(), c);
    // Duplicates are left out, so a single erase is enough to remove a character. With U+00A0 and
    // U+3000 listed, U+2028 goes between them.
    if (at == others.end() || *at != c) others.insert(at, c);
}

void CharacterSet::Members::erase(char32_t c) {
    if (c < 128) {
        ascii.reset(c);
        return;
    }
    const auto at = std::lower_bound(others.begin(), others.end(), c);
    if (at != others.end() && *at == c) others.erase(at);
}

const CharacterSet& CharacterSet::whitespace() {
    static const CharacterSet set = [] {
        CharacterSet s;
        s.classes_ = kSpaces;
        // Tab is a control character, not a space separator, so the class test alone would miss
        // it.
        s.added_.insert(U'\t');
        return s;
    }();
    return set;
}

const CharacterSet& CharacterSet::newlines() {
    static const CharacterSet set = [] {
        CharacterSet s;
        s.classes_ = kNewlines;
        return s;
    }();
    return set;
}

const CharacterSet& CharacterSet::whitespaceAndNewlines() {
    static const CharacterSet set = [] {
        CharacterSet s;
        s.classes_ = kSpaces | kNewlines;
        s.added_.insert(U'\t');
        return s;
    }();
    return set;
}

const CharacterSet& CharacterSet::asciiAlphanumerics() {
    static const CharacterSet set =
        characters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    return set;
}

CharacterSet CharacterSet::characters(std::string_view utf8) { return CharacterSet().adding(utf8); }

const CharacterSet& CharacterSet::urlQueryAllowed() {
    static const CharacterSet set = asciiAlphanumerics().adding("!$&'()*+,-./:;=?@_~");
    return set;
}

const CharacterSet& CharacterSet::urlAllowed() {
    static const CharacterSet set = asciiAlphanumerics().adding("-_.!~*'();/?:@&=+$,#");
    return set;
}

CharacterSet CharacterSet::adding(std::string_view utf8) const {
    CharacterSet out = *this;
    forEachCodePoint(utf8, [&](char32_t c) {
        // contains looks at removed_ first, so a character left there would stay excluded despite
        // being added.
        out.removed_.erase(c);
        out.added_.insert(c);
    });
    return out;
}

CharacterSet CharacterSet::removing(std::string_view utf8) const {
    CharacterSet out = *this;
    forEachCodePoint(utf8, [&](char32_t c) {
        out.added_.erase(c);
        // Erasing from added_ is not enough for characters that come from a class. In
        // whitespace().removing(" "), the space was never listed, and only its entry in removed_
        // keeps it out.
        out.removed_.insert(c);
    });
    return out;
}

bool CharacterSet::inClasses(char32_t c) const {
    if ((classes_ & kSpaces) && isSpaceSeparator(c)) return true;
    if ((classes_ & kNewlines) && isNewline(c)) return true;
    return false;
}

bool CharacterSet::contains(char32_t c) const {
    if (removed_.has(c)) return false;
    return added_.has(c) || inClasses(c);
}

}  // namespace fnd
