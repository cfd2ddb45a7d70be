#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// The attributes of one run of text; unset ones take the drawing call's defaults.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    bool underline = false;
    bool strikethrough = false;
    std::optional<Color> strikethroughColor;  // the text colour when unset
    std::optional<Color> backgroundColor;
    std::string link;                         // a URL text; empty = no link
    bool operator==(const TextAttributes&) const = default;
};

struct TextRun {
    std::string text;  // UTF-8
    TextAttributes attributes;
    bool operator==(const TextRun&) const = default;
};

// A range in UTF-16 code units, as the platform counts text (location, length).
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const TextRange&) const = default;
};

// Text with runs of attributes (font, colour, underline, strikethrough, link). Adjacent runs
// with equal attributes are merged.
class AttributedString {
public:
    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    void append(std::string text, TextAttributes attributes = {});
    void append(const AttributedString& other);

    // Changes the attributes over a range (UTF-16 units; clipped to the text). `change` edits a
    // copy of each covered run's attributes.
    template <typename F>
    void modify(TextRange range, F&& change) {
        for (std::size_t i : splitAt(range)) change(runs_[i].attributes);
        merge();
    }
    void setFont(TextRange range, const Font& font);
    void setColor(TextRange range, const Color& color);
    void setUnderline(TextRange range, bool on = true);
    void setStrikethrough(TextRange range, bool on = true, std::optional<Color> color = {});
    void setLink(TextRange range, std::string url);

    std::string string() const;
    const std::vector<TextRun>& runs() const { return runs_; }
    bool empty() const;
    // Length in UTF-16 code units.
    std::size_t length() const;
    // The attributes at a UTF-16 index (the last run's past the end; defaults when empty).
    TextAttributes attributesAt(std::size_t index) const;
    // The link at a byte offset of string(), empty when none.
    std::string linkAtByte(std::size_t byteOffset) const;

    bool operator==(const AttributedString&) const = default;

    // UTF-8 <-> UTF-16 position helpers (invalid bytes count as one unit each).
    static std::size_t utf16Length(std::string_view utf8);
    static std::size_t byteOffsetOfUtf16(std::string_view utf8, std::size_t utf16Index);

private:
    // Splits runs so that `range` starts and ends on run edges; returns the covered runs.
    std::vector<std::size_t> splitAt(TextRange range);
    void merge();
    std::vector<TextRun> runs_;
};

}  // namespace gfx
