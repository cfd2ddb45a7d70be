#pragma once

#include "platform/graphics/Color.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A text that every copy shares: a link is carried by each piece and each laid-out word under
// its tag, so it is kept once however long it is and however many of them there are.
class SharedText {
public:
    SharedText() = default;
    explicit SharedText(std::string text)
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}

    const std::string& str() const { return text_ ? *text_ : empty_; }
    operator const std::string&() const { return str(); }  // NOLINT
    bool empty() const { return str().empty(); }
    // Both hold the same copy (not only equal text).
    bool sharesWith(const SharedText& other) const { return text_ == other.text_; }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.text_ == b.text_ || a.str() == b.str(); }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }

private:
    inline static const std::string empty_;
    std::shared_ptr<const std::string> text_;
};

// The style a stretch of markup text is shown in; unset values come from the label.
struct MarkupStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<gfx::Color> color;
    std::string face;                // a font name; empty = the label's
    std::optional<double> size;      // points
    SharedText link;                 // href of the enclosing <a>; empty = none
    bool operator==(const MarkupStyle&) const = default;
};

// An <img>: its source as written (an absolute URL, a file path or a name resolved against the
// label's base URL) and the size asked for (0 = the picture's own).
struct MarkupImage {
    std::string src;
    double width = 0;
    double height = 0;
    bool operator==(const MarkupImage&) const = default;
};

// One piece of parsed markup: a text run (line feeds included) or a picture.
struct MarkupPiece {
    enum class Kind { Text, Image };
    Kind kind = Kind::Text;
    std::string text;
    MarkupStyle style;
    MarkupImage image;
    bool operator==(const MarkupPiece&) const = default;
};

// Markup text parsed into styled pieces (the label's "components").
//
// Tags: a (href), b, strong, i, em, u, font (color, face, size), span (style: color,
// font-size, font-weight, font-style, text-decoration), p (a paragraph: its own lines), br (a
// line feed), img (src, width, height). Tag and attribute names ignore letter case; attribute
// values may be quoted with " or ' or bare. Unknown tags are dropped and their text kept; a
// closing tag closes the nearest open tag of its name (an unmatched one is ignored); a "<"
// that starts no tag is text. Entities: &amp; &lt; &gt; &quot; &apos; &nbsp; and &#N; &#xH;;
// unknown ones stay as written. Line feeds in the text are kept. Pictures past kMostPictures
// are left out (each costs a place in every layout of the text). At most kDeepestNesting
// styling tags are open at once: a deeper one is dropped like an unknown tag and its text kept
// (a closing tag then looks through a few open tags at most). A face longer than
// kLongestFace is no font name and is ignored. Each "<" and "&" is looked at a bounded number
// of times, so a text of them parses in time linear in its length.
class MarkupText {
public:
    MarkupText() = default;
    static MarkupText parse(std::string_view markup);
    static constexpr std::size_t kMostPictures = 200;
    static constexpr std::size_t kDeepestNesting = 64;
    static constexpr std::size_t kLongestFace = 128;

    const std::vector<MarkupPiece>& pieces() const { return pieces_; }
    // The text without tags (pictures left out).
    std::string plainText() const;
    bool empty() const { return pieces_.empty(); }
    bool operator==(const MarkupText&) const = default;

    // Helpers of the parser, public for reuse: entity decoding, and font sizes ("12px",
    // "12pt", HTML sizes 1..7, plain numbers).
    static std::string decodeEntities(std::string_view text);
    // Sizes above kMaximumFontSize are drawn at it; zero, negative, infinite and malformed
    // sizes give none.
    static constexpr double kMaximumFontSize = 200;
    static std::optional<double> parseFontSize(std::string_view value);
    static std::optional<gfx::Color> parseColor(std::string_view value);

private:
    void appendText(std::string text, const MarkupStyle& style);
    std::vector<MarkupPiece> pieces_;
};

}  // namespace ui
