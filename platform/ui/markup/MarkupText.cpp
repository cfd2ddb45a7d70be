/*
 * Turns markup source into a flat list of text and picture pieces, each holding its complete
 * style. parse() scans forward, decodes the text between tags and keeps a stack of open tags whose
 * top entry is the style in force; since each entry is a full copy, closing a tag just removes
 * entries. Tags, style declarations, sizes, colours and entities go through helpers that answer
 * with no value when they cannot read their input, and a "<" that opens no tag is kept as text.
 */
#include "platform/ui/markup/MarkupText.h"

#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/markup/MarkupTagEnds.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace ui {

namespace {

// The result is a view into the caller's characters and lives no longer than they do. The casts
// matter because isspace is undefined for negative char values.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Does not check the code point; numericEntity() has already refused those that UTF-8 cannot hold.
// 0x20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Takes what stands between "&#" and ";": "65" and "x41" both give 0x41.
std::optional<std::uint32_t> numericEntity(std::string_view body) {
    int base = 10;
    if (!body.empty() && (body.front() == 'x' || body.front() == 'X')) {
        base = 16;
        body.remove_prefix(1);
    }
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), code, base);
    // All of the body must be digits, so "65a" is refused, as is a number too large for 32 bits.
    if (error != std::errc() || end != body.data() + body.size() || body.empty()) return std::nullopt;
    // Zero, values past the last Unicode code point and the surrogate range are refused;
    // decodeEntities() then leaves the entity as written.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return code;
}

struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::string> attributes;
};

// Reads the tag in `inner` (the text between "<" and ">"); none when it is not a tag.
std::optional<Tag> readTag(std::string_view inner) {
    Tag tag;
    std::size_t i = 0;
    if (i < inner.size() && inner[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < inner.size() && std::isalnum(static_cast<unsigned char>(inner[i]))) ++i;
    // The name must start with a letter right after "<" or "</", so "<3" and "a < b" are not tags.
    if (i == nameStart || !std::isalpha(static_cast<unsigned char>(inner[nameStart]))) return std::nullopt;
    tag.name = fnd::asciiLowercased(inner.substr(nameStart, i - nameStart));
    while (i < inner.size()) {
        while (i < inner.size() && std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
        if (i >= inner.size()) break;
        if (inner[i] == '/') {
            // A slash outside a value marks the tag as self-closing wherever it stands, not just
            // at the end.
            tag.selfClosing = true;
            ++i;
            continue;
        }
        // The key may come out empty, as in a stray "=x". The "=" and its value are still consumed
        // below, so the loop advances, and the pair is then dropped.
        const std::size_t keyStart = i;
        while (i < inner.size() && inner[i] != '=' && inner[i] != '/' && !std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
        const std::string key = fnd::asciiLowercased(inner.substr(keyStart, i - keyStart));
        while (i < inner.size() && std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
        std::string value;
        if (i < inner.size() && inner[i] == '=') {
            ++i;
            while (i < inner.size() && std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
            if (i < inner.size() && (inner[i] == '"' || inner[i] == '\'')) {
                const char quote = inner[i++];
                const std::size_t end = inner.find(quote, i);
                // A quote that is not closed takes the rest of the tag as its value.
                const std::size_t stop = end == std::string_view::npos ? inner.size() : end;
                value = std::string(inner.substr(i, stop - i));
                i = stop == inner.size() ? stop : stop + 1;
            } else {
                // An unquoted value ends only at white space, so the slash in src=a/b stays in it.
                // A final "/" with no space before it also belongs to the value and does not close
                // the tag.
                const std::size_t valueStart = i;
                while (i < inner.size() && !std::isspace(static_cast<unsigned char>(inner[i]))) ++i;
                value = std::string(inner.substr(valueStart, i - valueStart));
            }
        }
        // Values are decoded after the tag has been split, so an encoded quote cannot end a value
        // early. A repeated attribute keeps its last value, and one without "=" is stored empty.
        if (!key.empty()) tag.attributes[key] = MarkupText::decodeEntities(value);
    }
    return tag;
}

// Answers 0 both when the attribute is missing and when its value cannot be read.
double attributeNumber(const Tag& tag, const std::string& name) {
    const auto found = tag.attributes.find(name);
    if (found == tag.attributes.end()) return 0;
    return MarkupText::parseFontSize(found->second).value_or(0);
}

// Applies a "style" attribute's declarations.
void applyCss(MarkupStyle& style, std::string_view css) {
    while (!css.empty()) {
        const std::size_t semicolon = css.find(';');
        const std::string_view declaration = css.substr(0, semicolon);
        css = semicolon == std::string_view::npos ? std::string_view() : css.substr(semicolon + 1);
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string property = fnd::asciiLowercased(trim(declaration.substr(0, colon)));
        const std::string value = fnd::asciiLowercased(trim(declaration.substr(colon + 1)));
        if (property == "color") {
            // A colour or size that cannot be read leaves the inherited one in place.
            if (auto color = MarkupText::parseColor(value)) style.color = color;
        } else if (property == "font-size") {
            if (auto size = MarkupText::parseFontSize(value)) style.size = size;
        } else if (property == "font-weight") {
            // Assigned rather than only switched on, so "normal" inside a bold tag turns bold off.
            // The italic and underline branches work the same way.
            style.bold = value == "bold" || value == "bolder" || value == "600" || value == "700" || value == "800";
        } else if (property == "font-style") {
            style.italic = value == "italic" || value == "oblique";
        } else if (property == "text-decoration") {
            style.underline = value.find("underline") != std::string::npos;
        }
    }
}

// The style inside an opening tag; none for tags that carry no style.
std::optional<MarkupStyle> styleFor(const Tag& tag, MarkupStyle style) {
    // Tells a missing attribute (no value) from an empty one (an empty string).
    const auto attribute = [&tag](const std::string& name) -> std::optional<std::string> {
        const auto found = tag.attributes.find(name);
        if (found == tag.attributes.end()) return std::nullopt;
        return found->second;
    };
    if (tag.name == "b" || tag.name == "strong") {
        style.bold = true;
    } else if (tag.name == "i" || tag.name == "em") {
        style.italic = true;
    } else if (tag.name == "u") {
        style.underline = true;
    } else if (tag.name == "a") {
        // Without an href the link becomes empty, so text in such a tag is no link even inside
        // another link.
        style.link = SharedText(attribute("href").value_or(""));
    } else if (tag.name == "font") {
        if (auto color = attribute("color")) style.color = MarkupText::parseColor(*color).value_or(style.color.value_or(gfx::Color::black()));
        if (auto face = attribute("face"); face && face->size() <= MarkupText::kLongestFace) style.face = *face;
        // The 0 stands in for "no size" when the value is unreadable and nothing was inherited;
        // the next line turns it back into an unset size, which makes the layout use the base
        // font's.
        if (auto size = attribute("size")) style.size = MarkupText::parseFontSize(*size).value_or(style.size.value_or(0));
        if (style.size && *style.size <= 0) style.size.reset();
    } else if (tag.name == "span" || tag.name == "p") {
        if (auto css = attribute("style")) applyCss(style, *css);
    } else {
        // An unknown tag is not put on the stack: the tag itself disappears and its content keeps
        // the surrounding style.
        return std::nullopt;
    }
    return style;
}

struct OpenTag {
    std::string name;
    MarkupStyle style;  // the style inside it
};

}  // namespace

std::string MarkupText::decodeEntities(std::string_view text) {
    // The no-break space is not one of the characters the layout splits at, so it joins the words
    // on either side.
    static const std::map<std::string, std::string, std::less<>> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        // An entity is short: its ";" is looked for in the next few bytes only.
        constexpr std::size_t kLongestEntity = 10;
        // Limiting the search keeps a long text full of "&" from being scanned to its end for each
        // one. The ";" may stand at most 10 bytes after the "&", which leaves room for
        // "&#x10FFFF;".
        const std::size_t near = text.substr(amp, kLongestEntity + 1).find(';');
        const std::size_t semicolon = near == std::string_view::npos ? near : amp + near;
        if (semicolon == std::string_view::npos) {
            out += '&';
            i = amp + 1;
            continue;
        }
        const std::string_view body = text.substr(amp + 1, semicolon - amp - 1);
        if (!body.empty() && body.front() == '#') {
            if (const auto code = numericEntity(body.substr(1))) {
                appendUtf8(out, *code);
                i = semicolon + 1;
                continue;
            }
        } else if (const auto found = named.find(fnd::asciiLowercased(body)); found != named.end()) {
            out += found->second;
            i = semicolon + 1;
            continue;
        }
        // An unknown entity stays as written: the "&" is copied and scanning goes on right after
        // it. Decoded output is not read again, so "&amp;lt;" gives "&lt;" and not "<".
        out += '&';
        i = amp + 1;
    }
    return out;
}

std::optional<double> MarkupText::parseFontSize(std::string_view value) {
    value = trim(value);
    bool unit = false;
    for (const std::string_view suffix : {"px", "pt"}) {
        // The size comparison demands something before the unit, so a lone "px" is not stripped
        // down to nothing.
        if (value.size() > suffix.size() && fnd::asciiLowercased(value.substr(value.size() - suffix.size())) == suffix) {
            value.remove_suffix(suffix.size());
            unit = true;
        }
    }
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars accepts "inf" and "nan", hence the finite check; comparing `end` refuses
    // leftovers such as "12em".
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) || number <= 0) {
        return std::nullopt;
    }
    static constexpr double kHtmlSizes[] = {10, 13, 16, 18, 24, 32, 48};
    // The range is checked before any conversion: sizes come from servers and other users.
    if (!unit && number >= 1 && number <= 7 && number == std::floor(number)) {
        return kHtmlSizes[static_cast<int>(number) - 1];
    }
    return std::min(number, kMaximumFontSize);
}

std::optional<gfx::Color> MarkupText::parseColor(std::string_view value) {
    const std::string text = fnd::asciiLowercased(trim(value));
    static const std::map<std::string, std::uint32_t, std::less<>> names = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},  {"green", 0x008000}, {"blue", 0x0000FF},
        {"gray", 0x808080},  {"grey", 0x808080},  {"orange", 0xFFA500}, {"yellow", 0xFFFF00}, {"purple", 0x800080}};
    if (const auto found = names.find(text); found != names.end()) return gfx::Color::fromHex(found->second);
    return gfx::Color::parseHex(text);
}

void MarkupText::appendText(std::string text, const MarkupStyle& style) {
    if (text.empty()) return;
    // Neighbouring text of equal style is merged. The layout splits each piece into words by
    // itself, so without this "x<3" would arrive as separate words and could break in the middle.
    if (!pieces_.empty() && pieces_.back().kind == MarkupPiece::Kind::Text && pieces_.back().style == style) {
        pieces_.back().text += text;
        return;
    }
    pieces_.push_back(MarkupPiece{MarkupPiece::Kind::Text, std::move(text), style, {}});
}

MarkupText MarkupText::parse(std::string_view markup) {
    MarkupText result;
    std::vector<OpenTag> open;
    static const MarkupStyle plain;
    // The reference points into the stack and is good only until the stack next changes.
    const auto current = [&open]() -> const MarkupStyle& { return open.empty() ? plain : open.back().style; };
    // Looks back past empty text to the last real content. A picture counts as content without a
    // line feed, so a paragraph after it starts on a new line.
    const auto endsWithLineFeed = [&result] {
        for (auto it = result.pieces_.rbegin(); it != result.pieces_.rend(); ++it) {
            if (it->kind == MarkupPiece::Kind::Image) return false;
            if (!it->text.empty()) return it->text.back() == '\n';
        }
        return true;  // nothing yet: a paragraph at the start needs no break
    };
    // The break is held back until something follows, so markup ending in a closed paragraph gets
    // no trailing line feed.
    bool pendingBreak = false;  // a paragraph ended: a line feed before what follows
    std::size_t pictures = 0;
    MarkupTagEnds tagEnds(markup);
    const auto flushBreak = [&] {
        if (pendingBreak && !endsWithLineFeed()) result.appendText("\n", current());
        pendingBreak = false;
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        const std::size_t lt = markup.find('<', i);
        // Tags are searched for in the raw markup and the text is decoded afterwards, so
        // "&lt;b&gt;" shows as text and opens no tag.
        std::string text = decodeEntities(markup.substr(i, lt == std::string_view::npos ? lt : lt - i));
        if (!text.empty()) {
            flushBreak();
            result.appendText(std::move(text), current());
        }
        if (lt == std::string_view::npos) break;
        const std::size_t gt = tagEnds.after(lt);
        const auto tag = gt == std::string_view::npos ? std::nullopt : readTag(markup.substr(lt + 1, gt - lt - 1));
        if (!tag) {
            flushBreak();
            result.appendText("<", current());
            // Only the "<" is used up; what follows is scanned again and may hold a real tag.
            i = lt + 1;
            continue;
        }
        i = gt + 1;
        if (tag->name == "br") {
            // The tag's own line feed takes the place of the paragraph's, so "a</p><br>b" becomes
            // "a\nb".
            pendingBreak = false;
            result.appendText("\n", current());
            continue;
        }
        if (tag->name == "p") {
            // An opening tag breaks at once unless the text already ends in a line feed, while a
            // closing one only notes that a break is due: "a<p>b</p>c" becomes "a\nb\nc".
            pendingBreak = pendingBreak || tag->closing;
            if (!tag->closing && !endsWithLineFeed()) result.appendText("\n", current());
            if (!tag->closing) pendingBreak = false;
        }
        if (tag->name == "img") {
            // Pictures past the limit are dropped without a trace, and a pending break stays
            // pending for what comes next.
            if (tag->closing || pictures == kMostPictures) continue;
            ++pictures;
            flushBreak();
            const auto src = tag->attributes.find("src");
            // The piece takes the style in force, which is how a picture inside a link gets that
            // link.
            MarkupPiece piece{MarkupPiece::Kind::Image, {}, current(), {}};
            piece.image = MarkupImage{src == tag->attributes.end() ? "" : src->second, attributeNumber(*tag, "width"),
                                      attributeNumber(*tag, "height")};
            result.pieces_.push_back(std::move(piece));
            continue;
        }
        if (tag->closing) {
            const auto match = std::find_if(open.rbegin(), open.rend(), [&](const OpenTag& t) { return t.name == tag->name; });
            // The base() of the next reverse position is the matched entry itself, so it goes
            // together with all opened after it: in "<b><i>x</b>" the italic ends as well. A
            // closing tag that matches nothing is ignored.
            if (match != open.rend()) open.erase(std::next(match).base(), open.end());
            continue;
        }
        // A self-closing tag has no content to style. At the depth limit an opening tag is
        // skipped, and its content keeps the current style.
        if (tag->selfClosing || open.size() == kDeepestNesting) continue;
        // styleFor() takes the current style by value, so the copy it changes does not depend on
        // the stack that push_back may reallocate.
        if (auto style = styleFor(*tag, current())) open.push_back(OpenTag{tag->name, std::move(*style)});
    }
    return result;
}

// Pictures add nothing, while the line feeds from breaks and paragraphs are part of the pieces and
// are included.
std::string MarkupText::plainText() const {
    std::string text;
    for (const auto& piece : pieces_) {
        if (piece.kind == MarkupPiece::Kind::Text) text += piece.text;
    }
    return text;
}

}  // namespace ui
