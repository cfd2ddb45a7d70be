#pragma once

#include <bitset>
#include <string_view>
#include <vector>

namespace fnd {

// A set of Unicode code points, for trimming and for choosing which characters percent-
// encoding leaves alone. A set is built from a named class or from listed characters, then
// refined with adding() and removing(). Immutable once built; copy freely.
class CharacterSet {
public:
    CharacterSet() = default;

    // Space separators (Unicode category Zs: space, no-break space, ideographic space...) and tab.
    static const CharacterSet& whitespace();
    // Line feed, vertical tab, form feed, carriage return, U+0085, U+2028, U+2029.
    static const CharacterSet& newlines();
    // Both of the above: all separators (Unicode category Z), tab and the newlines.
    static const CharacterSet& whitespaceAndNewlines();
    // A-Z, a-z, 0-9.
    static const CharacterSet& asciiAlphanumerics();
    // Exactly the characters of a UTF-8 text (ill-formed bytes are skipped).
    static CharacterSet characters(std::string_view utf8);

    // The URL sets of the platform (ASCII only).
    // Query: letters, digits and !$&'()*+,-./:;=?@_~
    static const CharacterSet& urlQueryAllowed();
    // RFC 2396 URL characters: letters, digits, -_.!~*'() ;/?:@&=+$, and #
    // (what whole-URL escaping leaves; "%" is kept only as part of a valid %XX).
    static const CharacterSet& urlAllowed();

    // A copy with the characters of a UTF-8 text added or removed.
    CharacterSet adding(std::string_view utf8) const;
    CharacterSet removing(std::string_view utf8) const;

    bool contains(char32_t codePoint) const;

private:
    enum Class : unsigned { kSpaces = 1, kNewlines = 2 };

    // Listed code points: a bitmap for ASCII, a sorted list for the rest.
    struct Members {
        std::bitset<128> ascii;
        std::vector<char32_t> others;

        bool has(char32_t c) const;
        void insert(char32_t c);
        void erase(char32_t c);
    };

    bool inClasses(char32_t c) const;

    unsigned classes_ = 0;
    Members added_;
    Members removed_;
};

}  // namespace fnd
