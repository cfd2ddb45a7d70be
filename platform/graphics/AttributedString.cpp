/*
 * Keeps styled text as a list of runs and edits it by UTF-16 range. Each setter goes through
 * modify(), which has splitAt() cut the runs at the range's edges, changes the attributes of the
 * runs inside, and then has merge() join neighbours that became equal. Positions arrive in UTF-16
 * units while the runs hold UTF-8, so the two static helpers translate between them; linkAtByte()
 * alone works in bytes.
 */
#include "platform/graphics/AttributedString.h"

#include "platform/foundation/text/Unicode.h"

#include <algorithm>
#include <utility>

namespace gfx {

namespace {

// Length in bytes of the UTF-8 sequence starting with `lead`; 1 for stray bytes.
std::size_t steppedSequenceLength(unsigned char lead) { return std::max<std::size_t>(1, fnd::utf8SequenceLength(lead)); }

}  // namespace

std::size_t AttributedString::utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // The step is cut to the bytes that remain, so a sequence broken off at the end cannot run
        // past the text. Only a full four-byte sequence counts as two units, a surrogate pair.
        const std::size_t n = std::min(steppedSequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

std::size_t AttributedString::byteOffsetOfUtf16(std::string_view utf8, std::size_t utf16Index) {
    std::size_t units = 0;
    std::size_t i = 0;
    // An index inside a surrogate pair lands after the character: in "a" followed by an emoji,
    // index 2 gives byte 5, since the units jump from 1 to 3. An index past the end gives the size
    // of the text.
    while (i < utf8.size() && units < utf16Index) {
        const std::size_t n = std::min(steppedSequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return i;
}

AttributedString::AttributedString(std::string text, TextAttributes attributes) {
    append(std::move(text), std::move(attributes));
}

void AttributedString::append(std::string text, TextAttributes attributes) {
    // Empty text leaves no run behind, which is what lets empty() look at the run list alone.
    if (text.empty()) return;
    if (!runs_.empty() && runs_.back().attributes == attributes) {
        runs_.back().text += text;
        return;
    }
    runs_.push_back({std::move(text), std::move(attributes)});
}

void AttributedString::append(const AttributedString& other) {
    for (const auto& run : other.runs_) append(run.text, run.attributes);
}

void AttributedString::setFont(TextRange range, const Font& font) {
    modify(range, [&](TextAttributes& a) { a.font = font; });
}

void AttributedString::setColor(TextRange range, const Color& color) {
    modify(range, [&](TextAttributes& a) { a.color = color; });
}

void AttributedString::setUnderline(TextRange range, bool on) {
    modify(range, [&](TextAttributes& a) { a.underline = on; });
}

void AttributedString::setStrikethrough(TextRange range, bool on, std::optional<Color> color) {
    modify(range, [&](TextAttributes& a) {
        a.strikethrough = on;
        a.strikethroughColor = color;
    });
}

void AttributedString::setLink(TextRange range, std::string url) {
    // The url is copied for each run, not moved, because the range may cover several.
    modify(range, [&](TextAttributes& a) { a.link = url; });
}

std::string AttributedString::string() const {
    std::string s;
    for (const auto& run : runs_) s += run.text;
    return s;
}

bool AttributedString::empty() const { return runs_.empty(); }

std::size_t AttributedString::length() const {
    std::size_t n = 0;
    for (const auto& run : runs_) n += utf16Length(run.text);
    return n;
}

TextAttributes AttributedString::attributesAt(std::size_t index) const {
    std::size_t start = 0;
    for (const auto& run : runs_) {
        const std::size_t n = utf16Length(run.text);
        if (index < start + n) return run.attributes;
        start += n;
    }
    return runs_.empty() ? TextAttributes{} : runs_.back().attributes;
}

std::string AttributedString::linkAtByte(std::size_t byteOffset) const {
    std::size_t start = 0;
    for (const auto& run : runs_) {
        if (byteOffset < start + run.text.size()) return run.attributes.link;
        start += run.text.size();
    }
    return {};
}

std::vector<std::size_t> AttributedString::splitAt(TextRange range) {
    std::vector<std::size_t> covered;
    const std::size_t total = length();
    const std::size_t begin = std::min(range.location, total);
    // Comparing with what is left avoids an overflow in begin + length: with 10 units, location 4
    // and the largest possible length, the end is 10.
    const std::size_t end = range.length > total - begin ? total : begin + range.length;
    if (begin >= end) return covered;

    std::vector<TextRun> split;
    std::size_t start = 0;
    for (auto& run : runs_) {
        const std::size_t n = utf16Length(run.text);
        // The range is clamped to this run and made relative to it. For a run covering units 5 to
        // 9 and a range 7 to 20, a is 2 and b is 4, so the run gives an uncovered head and a
        // covered rest. A run outside the range gets a equal to b and keeps its attributes.
        const std::size_t a = std::clamp(begin, start, start + n) - start;
        const std::size_t b = std::clamp(end, start, start + n) - start;
        const std::size_t byteA = byteOffsetOfUtf16(run.text, a);
        const std::size_t byteB = byteOffsetOfUtf16(run.text, b);
        if (byteA > 0) split.push_back({run.text.substr(0, byteA), run.attributes});
        if (byteB > byteA) {
            // The index is taken before the push, so it is the place the covered piece is about to
            // get in the new list.
            covered.push_back(split.size());
            split.push_back({run.text.substr(byteA, byteB - byteA), run.attributes});
        }
        if (byteB < run.text.size()) split.push_back({run.text.substr(byteB), run.attributes});
        start += n;
    }
    runs_ = std::move(split);
    return covered;
}

void AttributedString::merge() {
    std::vector<TextRun> merged;
    for (auto& run : runs_) {
        if (run.text.empty()) continue;
        if (!merged.empty() && merged.back().attributes == run.attributes) {
            merged.back().text += run.text;
        } else {
            merged.push_back(std::move(run));
        }
    }
    runs_ = std::move(merged);
}

}  // namespace gfx
