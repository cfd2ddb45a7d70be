/*
 * Lays out attributed text with numbers computed from font sizes alone, without asking a font
 * engine for glyph shapes. layout() turns the text into one Glyph per decoded character, splits it
 * at line feeds, and has breakParagraph() append Line ranges for each paragraph. It then cuts the
 * list to the allowed number of lines and measures what is left from top to bottom. Lines index
 * into the glyph vector and glyphs hold byte offsets into the joined text, so both must stay
 * unchanged until the last line is measured. A shortened last line goes through truncated(), which
 * works on its own copy of the glyphs.
 */
#include "platform/graphics/FixedTextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace gfx {

namespace {

// Slack for summed widths: rounding in the additions must not push a line that exactly fills its
// width onto the next one.
constexpr double kEpsilon = 1e-9;
constexpr const char* kEllipsis = "\xE2\x80\xA6";  // …

struct Glyph {
    std::size_t start = 0;   // byte offset in the source text
    std::size_t length = 0;  // bytes
    double width = 0;
    double size = 0;         // the run's font size
    bool space = false;
    bool newline = false;
    bool wide = false;
};

struct Line {
    std::size_t first = 0;  // glyph range [first, last)
    std::size_t last = 0;
};

// Decodes one UTF-8 sequence; stray or broken bytes give U+FFFD over one byte.
char32_t decode(const std::string& s, std::size_t at, std::size_t& length) {
    // The cast to unsigned matters: with a signed char, bytes from 0x80 up would be negative and
    // the comparison with 0x80 would go wrong.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    // The sequence length comes from the lead byte's high bits; 0 marks a continuation byte or an
    // invalid lead.
    std::size_t n = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2 : (lead & 0xf0) == 0xe0 ? 3 : (lead & 0xf8) == 0xf0 ? 4 : 0;
    if (n == 0 || at + n > s.size()) {
        length = 1;
        return n == 1 ? lead : 0xfffd;
    }
    // The shift leaves just the payload bits of the lead: 0x1f for two bytes, 0x0f for three, 0x07
    // for four. For C3 A9, 0xC3 gives 3, and 3 << 6 | 0x29 is 0xE9.
    char32_t c = n == 1 ? lead : lead & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) {
            // A length of one byte makes the caller resume at the next byte, so a valid character
            // right after a broken sequence is still found.
            length = 1;
            return 0xfffd;
        }
        c = c << 6 | (byte(at + i) & 0x3f);
    }
    length = n;
    return c;
}

std::vector<Glyph> glyphsOf(const AttributedString& text, const Font& defaultFont) {
    std::vector<Glyph> glyphs;
    // Offsets run on across runs, so they are valid in the joined string only if that string is
    // the runs' texts in order.
    std::size_t offset = 0;
    for (const auto& run : text.runs()) {
        // A run without its own font takes the default one, and a negative size counts as 0 so
        // that widths never go below zero.
        const double size = std::max(0.0, run.attributes.font ? run.attributes.font->pointSize() : defaultFont.pointSize());
        for (std::size_t i = 0; i < run.text.size();) {
            std::size_t n = 1;
            const char32_t c = decode(run.text, i, n);
            Glyph g{offset + i, n, 0, size};
            g.newline = c == U'\n';
            g.space = c == U' ' || c == U'\t';
            g.wide = FixedTextMeasurer::isWide(c);
            // Line feeds and carriage returns stay in the list to keep the byte offsets complete,
            // but take no width. A tab is measured like any other narrow character.
            if (!g.newline && c != U'\r') {
                g.width = size * (g.wide ? FixedTextMeasurer::kCjkEm : FixedTextMeasurer::kLatinEm);
            }
            glyphs.push_back(g);
            i += n;
        }
        offset += run.text.size();
    }
    return glyphs;
}

double widthOf(const std::vector<Glyph>& glyphs, std::size_t first, std::size_t last) {
    double w = 0;
    for (std::size_t i = first; i < last; ++i) w += glyphs[i].width;
    return w;
}

// Lines of one paragraph [first, last) (no line feeds inside).
void breakParagraph(const std::vector<Glyph>& glyphs, std::size_t first, std::size_t last, double maxWidth,
                    bool byCharacter, std::vector<Line>& out) {
    // An empty paragraph still yields a line, which is how blank lines and the line after a final
    // line feed get their height.
    if (first == last) {
        out.push_back({first, last});
        return;
    }
    std::size_t lineStart = first;
    double lineWidth = 0;
    std::size_t i = first;
    // Word wrap at 10 pt and width 30: "hello" takes 25 and the space brings it to 30. "world"
    // would make 55, so the line ends as "hello" with width 25 and "world" starts the next.
    auto fits = [&](double w) { return w <= maxWidth + kEpsilon; };
    auto endLine = [&](std::size_t end) {
        // Spaces where the line breaks are left out of it.
        std::size_t trimmed = end;
        while (trimmed > lineStart && glyphs[trimmed - 1].space) --trimmed;
        out.push_back({lineStart, trimmed});
    };
    while (i < last) {
        // The next unit: one character, or (word wrap) a word of narrow non-space characters.
        std::size_t unitEnd = i + 1;
        if (!byCharacter && !glyphs[i].space && !glyphs[i].wide) {
            while (unitEnd < last && !glyphs[unitEnd].space && !glyphs[unitEnd].wide) ++unitEnd;
        }
        const double unitWidth = widthOf(glyphs, i, unitEnd);
        // Spaces are accepted even beyond the width, since endLine() drops them if the line breaks
        // there. They therefore never begin a wrapped line.
        if (glyphs[i].space || fits(lineWidth + unitWidth)) {
            lineWidth += unitWidth;
            i = unitEnd;
            continue;
        }
        // A line holding just zero-width glyphs is not ended here; the unit joins it instead of
        // leaving an invisible line behind.
        if (widthOf(glyphs, lineStart, i) > 0 && i > lineStart) {
            // Start a new line at this unit (skipping spaces that led to it is done by endLine).
            endLine(i);
            lineStart = i;
            lineWidth = 0;
            // The unit is not consumed yet: the next pass measures it again on the empty line,
            // where it is known to fit.
            if (fits(unitWidth)) continue;
        }
        // The unit alone is too wide: break it between characters (at least one per line).
        std::size_t j = i;
        while (j < unitEnd) {
            // Requiring a glyph on the line before breaking guarantees progress when a single
            // character is wider than the limit. At 10 pt and width 12, "abcde" becomes "ab", "cd"
            // and "e".
            if (j > lineStart && !fits(lineWidth + glyphs[j].width)) {
                endLine(j);
                lineStart = j;
                lineWidth = 0;
            }
            lineWidth += glyphs[j].width;
            ++j;
        }
        // The remainder of a broken word keeps its lineWidth, so the text after it continues on
        // the same line.
        i = unitEnd;
    }
    // The paragraph's last line is not trimmed: spaces at its end stay in its range and count in
    // its width.
    out.push_back({lineStart, last});
}

std::string textOf(const std::string& source, const std::vector<Glyph>& glyphs, std::size_t first, std::size_t last) {
    std::string s;
    for (std::size_t i = first; i < last; ++i) {
        // A shortened line can run over several paragraphs, so their line ends are shown as spaces
        // to keep it a single line.
        if (glyphs[i].newline || source[glyphs[i].start] == '\r') {
            s += ' ';
        } else {
            s.append(source, glyphs[i].start, glyphs[i].length);
        }
    }
    return s;
}

// The glyphs [first, last) as one line shortened with "…" to fit `maxWidth`.
std::string truncated(const std::string& source, std::vector<Glyph> glyphs, std::size_t first, std::size_t last,
                      double maxWidth, LineBreakMode mode, double& width, bool& cut) {
    // Line ends had no width until now but will be shown as spaces, so they get a narrow
    // character's width here. This is why the glyphs are taken by value.
    for (std::size_t i = first; i < last; ++i) {
        if (glyphs[i].newline || source[glyphs[i].start] == '\r') glyphs[i].width = glyphs[i].size * FixedTextMeasurer::kLatinEm;
    }
    const double full = widthOf(glyphs, first, last);
    // The remaining paragraphs may fit once joined; the text is then returned whole, without an
    // ellipsis.
    cut = full > maxWidth + kEpsilon;
    if (!cut) {
        width = full;
        return textOf(source, glyphs, first, last);
    }
    const double ellipsis = glyphs[first].size * FixedTextMeasurer::kLatinEm;
    // This is negative when the limit is narrower than the ellipsis. No character is then taken,
    // and the ellipsis alone is returned with its full width.
    const double room = maxWidth - ellipsis;
    std::size_t head = first, tail = last;  // kept: [first, head) and [tail, last)
    double used = 0;
    // Moves one glyph from the undecided middle to the kept front or back, and returns false when
    // none is left or the next one does not fit.
    auto take = [&](bool front) {
        const std::size_t at = front ? head : tail - 1;
        if (head >= tail || used + glyphs[at].width > room + kEpsilon) return false;
        used += glyphs[at].width;
        front ? ++head : --tail;
        return true;
    };
    // Eight narrow characters "abcdefgh" at 10 pt measure 40. With a limit of 30 the ellipsis
    // takes 5 and leaves room for five: the tail mode gives "abcde…", the head mode "…defgh".
    if (mode == LineBreakMode::TruncateTail) {
        while (take(true)) {}
    } else if (mode == LineBreakMode::TruncateHead) {
        while (take(false)) {}
    } else {
        // The ends take turns, starting at the front, so the same text gives "abc…gh". If one
        // end's glyph is too wide the other end is tried, and the loop stops when neither fits.
        for (bool front = true;; front = !front) {
            if (!take(front) && !take(!front)) break;
        }
    }
    width = used + ellipsis;
    return textOf(source, glyphs, first, head) + kEllipsis + textOf(source, glyphs, tail, last);
}

}  // namespace

// Besides the width, this decides line breaking: a wide character is a unit of its own, so word
// wrap may break on either side of it. Half-width katakana (from U+FF61) and emoji such as U+1F600
// lie outside the ranges and count as narrow.
bool FixedTextMeasurer::isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||    // Hangul Jamo leading consonants
           (c >= 0x2E80 && c <= 0x303F) ||    // CJK radicals, Kangxi, description, CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x33FF) ||    // kana, Bopomofo, Hangul compatibility Jamo, enclosed, compatibility
           (c >= 0x3400 && c <= 0x4DBF) ||    // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||    // CJK unified ideographs
           (c >= 0xA960 && c <= 0xA97F) ||    // Hangul Jamo extended A
           (c >= 0xAC00 && c <= 0xD7FF) ||    // Hangul syllables, Jamo extended B
           (c >= 0xF900 && c <= 0xFAFF) ||    // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
           (c >= 0xFF01 && c <= 0xFF60) ||    // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||    // full-width signs
           (c >= 0x20000 && c <= 0x3FFFF);    // CJK extensions B and later
}

TextLayout FixedTextMeasurer::layout(const AttributedString& text, const Font& defaultFont, double maxWidth,
                                     LineBreakMode mode, int maxLines) const {
    TextLayout result;
    const std::string source = text.string();
    if (source.empty()) return result;
    const std::vector<Glyph> glyphs = glyphsOf(text, defaultFont);
    // A zero, negative or non-finite width means no limit.
    const bool limited = std::isfinite(maxWidth) && maxWidth > 0;
    const double width = limited ? maxWidth : TextMeasurer::kUnlimited;

    std::vector<Line> lines;
    std::size_t paragraph = 0;
    // The loop goes one step past the last glyph to close the final paragraph. "a\n\nb" gives the
    // ranges [0,1), [2,2) and [3,4); the line feeds belong to no line.
    for (std::size_t i = 0; i <= glyphs.size(); ++i) {
        if (i == glyphs.size() || glyphs[i].newline) {
            breakParagraph(glyphs, paragraph, i, width, mode == LineBreakMode::CharWrap, lines);
            paragraph = i + 1;
        }
    }

    // A maxLines of zero or less sets no limit. Breaking has already covered the whole text, so a
    // cut is known by comparing counts.
    const bool cut = maxLines > 0 && static_cast<int>(lines.size()) > maxLines;
    const bool shortens = mode == LineBreakMode::TruncateHead || mode == LineBreakMode::TruncateMiddle ||
                          mode == LineBreakMode::TruncateTail;
    if (cut) lines.resize(static_cast<std::size_t>(maxLines));

    const double defaultHeight = std::max(0.0, defaultFont.pointSize()) * kLineEm;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const bool last = n + 1 == lines.size();
        TextLine info;
        // The empty line after a final line feed starts past the last glyph, hence the fallback to
        // the end of the text.
        info.start = line.first < glyphs.size() ? glyphs[line.first].start : source.size();
        double height = 0;
        if (cut && last && shortens) {
            bool shortened = false;
            // The length covers all the source text this line stands for, up to the end, while the
            // text field holds the shortened form; the two need not agree in size.
            info.length = source.size() - info.start;
            info.text = truncated(source, glyphs, line.first, glyphs.size(), width, mode, info.width, shortened);
            for (std::size_t i = line.first; i < glyphs.size(); ++i) height = std::max(height, glyphs[i].size * kLineEm);
        } else {
            // The line ends where its first excluded glyph starts, in bytes, so trimmed spaces and
            // the line feed fall between two lines' ranges.
            const std::size_t end = line.last < glyphs.size() ? glyphs[line.last].start : source.size();
            info.length = end - info.start;
            info.text = source.substr(info.start, info.length);
            info.width = widthOf(glyphs, line.first, line.last);
            for (std::size_t i = line.first; i < line.last; ++i) height = std::max(height, glyphs[i].size * kLineEm);
        }
        info.height = height > 0 ? height : defaultHeight;
        // The running height must be read before this line's own is added. At 10 pt the first line
        // has top 0, baseline 10 and height 12, and the second has top 12 and baseline 22.
        info.top = result.size.height;
        info.baseline = info.top + info.height / kLineEm;
        info.truncated = cut && last;
        result.size.width = std::max(result.size.width, info.width);
        result.size.height += info.height;
        result.lines.push_back(std::move(info));
    }
    result.lineCount = static_cast<int>(result.lines.size());
    result.truncated = cut;
    return result;
}

}  // namespace gfx
