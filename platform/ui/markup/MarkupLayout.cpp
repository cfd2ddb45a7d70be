/*
 * Breaks parsed markup into atoms (words, spaces, CJK characters and pictures), places them in
 * lines, and later paints them or finds the link under a point. MarkupLayout::make walks the
 * pieces in order and feeds a LineBuilder, which writes into the layout it was given. finish()
 * must come last, since it closes the open line, sets the size and applies the alignment. Text
 * widths come from one cache guarded by a mutex, shared by all layouts and tied to the current
 * text measurer. Drawing and link lookup use the stored frames and measure nothing.
 */
#include "platform/ui/markup/MarkupLayout.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace ui {

namespace {

// Decides where a line may break without a space, since tokenize() makes each matching character a
// token of its own. The first range takes in kana as well as Han characters, and Hangul syllables
// match too, so Korean text can break inside a word. Code points from 0x10000 to 0x1FFFF, where
// many emoji sit, do not match and stay part of the word around them.
bool isCjk(std::uint32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFE30 && code <= 0xFE4F) ||
           (code >= 0xFF00 && code <= 0xFFEF) || code >= 0x20000;
}

// The next UTF-8 character at `i`: its code point and length (an invalid byte counts as one).
std::pair<std::uint32_t, std::size_t> nextChar(const std::string& text, std::size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A character cut off by the end of the text falls back to one byte, so the loop below cannot
    // read past the end.
    if (i + length > text.size()) length = 1;
    // The shift drops the lead byte's length marker: for three bytes 0x7F >> 3 is 0x0F, so E4
    // leaves 4. The loop then adds six bits a byte: E4 B8 AD goes 4, 0x138, 0x4E2D.
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return {code, length};
}

enum class TokenKind { Word, Space, LineFeed };

struct Token {
    TokenKind kind;
    std::string text;
};

// Words, single spaces, single CJK characters and line feeds (character wrap: single characters).
std::vector<Token> tokenize(const std::string& text, bool everyCharacter) {
    std::vector<Token> tokens;
    std::string word;
    // The clear() is needed because a moved-from string has no promised content, and the next word
    // is gathered in the same variable.
    const auto flush = [&] {
        if (!word.empty()) tokens.push_back({TokenKind::Word, std::move(word)});
        word.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto [code, length] = nextChar(text, i);
        const std::string character = text.substr(i, length);
        i += length;
        if (code == '\n') {
            flush();
            tokens.push_back({TokenKind::LineFeed, character});
        } else if (code == ' ' || code == '\t' || code == '\r') {
            flush();
            // Tabs and carriage returns become a plain " " too, the exact text that wrap() and
            // draw() compare with to recognise a space.
            tokens.push_back({TokenKind::Space, " "});
        } else if (everyCharacter || isCjk(code)) {
            flush();
            tokens.push_back({TokenKind::Word, character});
        } else {
            word += character;
        }
    }
    flush();
    return tokens;
}

std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = nextChar(text, i).second;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

// What a font's text measures, kept across layouts: a label lays its text out one word or CJK
// character at a time, and the same words and characters come back in every row of a long list,
// so asking the measurer each time would cost most of the list's reload. The entries belong to
// the installed measurer (another one starts them afresh) and are bounded in number; a token
// longer than kLongestKeptToken bytes (rarely seen twice, and a post can hold many) is measured
// but not kept.
class MeasuredWidths {
public:
    struct Metrics {
        double lineHeight = 0;
        double spaceWidth = 0;
    };

private:
    // Counted over all fonts together. Past this number the whole cache is emptied; single entries
    // are not evicted.
    static constexpr std::size_t kMostWidths = 20000;
    static constexpr std::size_t kLongestKeptToken = 64;
    using FontKey = std::tuple<std::string, double, int, bool>;
    struct TokenHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // The metrics stay empty until keptFont() first measures the font; the widths fill up one
    // token at a time in widthOf().
    struct FontEntry {
        std::optional<Metrics> metrics;
        // Hashed: a long list's words and characters run to thousands, each looked up many times.
        std::unordered_map<std::string, double, TokenHash, std::equal_to<>> widths;
    };

public:
    static MeasuredWidths& shared() {
        static MeasuredWidths widths;
        return widths;
    }

    // A font's entry, looked up once for a run of text in that font rather than once a token.
    // It stays usable after the entries are dropped; what is measured then is not kept.
    class KeptFont {
    public:
        Metrics metrics;

    private:
        friend class MeasuredWidths;
        std::shared_ptr<const gfx::TextMeasurer> measurer_;
        std::shared_ptr<FontEntry> entry_;
        std::uint64_t generation_ = 0;
    };

    // Measuring happens under the lock, so a measurer must not call back into this cache: the
    // mutex is not recursive. The metrics are copied into the result, which lets the caller read
    // them without the lock.
    KeptFont keptFont(const std::shared_ptr<const gfx::TextMeasurer>& measurer, const gfx::Font& font) {
        const std::lock_guard lock(mutex_);
        KeptFont found;
        found.measurer_ = measurer;
        found.entry_ = entryFor(measurer, font);
        // Read after entryFor(), which may drop the entries and raise the generation. Read
        // earlier, the handle could look stale from the start and none of its new widths would be
        // kept.
        found.generation_ = generation_;
        if (!found.entry_->metrics) {
            Metrics metrics;
            metrics.lineHeight = measurer->measure("X", font).size.height;
            // Between two characters, as a lone space may count as a line-end space.
            metrics.spaceWidth = measurer->measure("x x", font).size.width - measurer->measure("xx", font).size.width;
            found.entry_->metrics = metrics;
        }
        found.metrics = *found.entry_->metrics;
        return found;
    }

    // `measured` must be the font the handle was found for, since widths are stored under the
    // handle's entry without a check. A width found in a dropped entry still holds, as the handle
    // keeps the measurer it came from.
    double widthOf(const KeptFont& font, const std::string& text, const gfx::Font& measured) {
        const std::lock_guard lock(mutex_);
        auto& widths = font.entry_->widths;
        if (const auto found = widths.find(text); found != widths.end()) return found->second;
        const double width = font.measurer_->measure(text, measured).size.width;
        // Not kept when too long, or when the entries were dropped since the font was found.
        if (text.size() > kLongestKeptToken || font.generation_ != generation_) return width;
        // With 20000 widths kept, the next new one empties the cache and is returned without being
        // stored. That also makes the caller's handle stale, so the rest of its run is measured
        // but not kept.
        if (++count_ > kMostWidths) {
            dropAll();
            return width;
        }
        widths.emplace(text, width);
        return width;
    }

    void forget() {
        const std::lock_guard lock(mutex_);
        dropAll();
    }

private:
    const std::shared_ptr<FontEntry>& entryFor(const std::shared_ptr<const gfx::TextMeasurer>& measurer, const gfx::Font& font) {
        // The measurer is held weakly, so the cache does not keep a replaced one alive. An expired
        // pointer covers both the first call and a measurer destroyed since, so a new object at
        // the same address is not taken for the old one.
        if (measurer_.expired() || measurer_.lock() != measurer) {
            dropAll();
            measurer_ = measurer;
        }
        auto& entry = fonts_[FontKey(font.name(), font.pointSize(), static_cast<int>(font.weight()), font.isItalic())];
        if (!entry) entry = std::make_shared<FontEntry>();
        return entry;
    }

    // The caller must hold the mutex. Raising the generation tells handles already given out that
    // their entry has left the table, which stops them from adding to count_.
    void dropAll() {
        fonts_.clear();
        count_ = 0;
        ++generation_;
    }

    std::mutex mutex_;
    std::weak_ptr<const gfx::TextMeasurer> measurer_;
    std::map<FontKey, std::shared_ptr<FontEntry>> fonts_;
    std::size_t count_ = 0;
    std::uint64_t generation_ = 0;
};

// The style's size, face and bold win over the base font. Italic is combined with "or", so a style
// can add italic but cannot take it away from an italic base.
gfx::Font fontFor(const MarkupStyle& style, const gfx::Font& base) {
    const double size = style.size.value_or(base.pointSize());
    const std::string name = style.face.empty() ? base.name() : style.face;
    const auto weight = style.bold ? gfx::Font::Weight::Bold : base.weight();
    return gfx::Font(name, size, weight, style.italic || base.isItalic());
}

// Builds the lines one atom at a time.
class LineBuilder {
public:
    // A width that is zero, negative, infinite or NaN is stored as 0, which the rest of the class
    // reads as no limit. The layout and settings are held by reference and must outlive the
    // builder.
    LineBuilder(MarkupLayout& layout, const MarkupLayoutSettings& settings, double maxWidth)
        : layout_(layout), settings_(settings), maxWidth_(maxWidth > 0 && std::isfinite(maxWidth) ? maxWidth : 0) {}

    // Places each token at the end of the open line, wrapping first when it does not fit. With a
    // limit of 100, words 45 wide and spaces 5 wide, two words and their spaces reach 100; the
    // third word wraps, and the finished line is 95 wide once its trailing space is taken off.
    void addText(const std::string& text, const MarkupStyle& style) {
        const gfx::Font font = fontFor(style, settings_.font);
        const auto kept = MeasuredWidths::shared().keptFont(measurer_, font);
        const auto& metrics = kept.metrics;
        const double lineHeight = metrics.lineHeight;
        const bool link = !style.link.empty();
        MarkupAtom base;
        base.font = font;
        base.color = style.color.value_or(link ? settings_.linkColor : settings_.textColor);
        base.underline = style.underline || (link && settings_.underlineLinks);
        base.link = style.link;
        const bool charWrap = settings_.lineBreakMode == gfx::LineBreakMode::CharWrap;
        auto tokens = tokenize(text, charWrap);
        layout_.atoms.reserve(layout_.atoms.size() + tokens.size());
        for (auto& token : tokens) {
            if (token.kind == TokenKind::LineFeed) {
                endLine(lineHeight);
                continue;
            }
            const bool space = token.kind == TokenKind::Space;
            if (space && line_.atoms.empty() && wrapped_) continue;  // no space at a wrapped line's start
            MarkupAtom atom = base;
            atom.text = std::move(token.text);
            const double width = space ? metrics.spaceWidth : MeasuredWidths::shared().widthOf(kept, atom.text, font);
            // This comes before the check for overlong words, so such a word starts on a fresh
            // line. Spaces do not cause a wrap; they may run past the edge.
            if (!space && fits(width) == false && !line_.atoms.empty()) wrap(lineHeight);
            if (!space && maxWidth_ > 0 && width > maxWidth_) {
                addBrokenWord(atom, kept, lineHeight);
                continue;
            }
            place(std::move(atom), {width, lineHeight});
        }
    }

    void addImage(MarkupAtom atom, gfx::Size size, double lineHeight) {
        // Scaling keeps the proportions: a 400 by 200 picture in a width of 300 becomes 300 by
        // 150.
        if (maxWidth_ > 0 && size.width > maxWidth_) {
            size = {maxWidth_, size.height * maxWidth_ / size.width};
        }
        if (!fits(size.width) && !line_.atoms.empty()) wrap(lineHeight);
        atom.isImage = true;
        place(std::move(atom), size);
    }

    void finish() {
        if (!line_.atoms.empty()) endLine(0);
        double width = 0;
        double height = 0;
        for (const auto& line : layout_.lines) width = std::max(width, line.width);
        if (!layout_.lines.empty()) {
            const auto& last = layout_.lines.back();
            height = last.top + last.height;
        }
        layout_.size = {std::ceil(width), std::ceil(height)};
        align(width);
    }

private:
    // The tiny slack keeps rounding in the running sum from pushing out an atom that fits exactly.
    bool fits(double width) const { return maxWidth_ <= 0 || line_.width + width <= maxWidth_ + 1e-9; }

    // Characters 10 wide fill a limit of 100 ten at a time. One that is itself wider than the
    // limit is still placed on an empty line, so the loop moves on.
    void addBrokenWord(const MarkupAtom& base, const MeasuredWidths::KeptFont& kept, double lineHeight) {
        for (const auto& character : characters(base.text)) {
            MarkupAtom atom = base;
            atom.text = character;
            const double width = MeasuredWidths::shared().widthOf(kept, character, base.font);
            if (!fits(width) && !line_.atoms.empty()) wrap(lineHeight);
            place(std::move(atom), {width, lineHeight});
        }
    }

    // Only x is settled here; y waits for endLine(), when the line's height is known. Lines refer
    // to atoms by index because the atom vector may reallocate as it grows.
    void place(MarkupAtom atom, gfx::Size size) {
        atom.frame = {line_.width, 0, size.width, size.height};
        line_.width += size.width;
        line_.height = std::max(line_.height, size.height);
        line_.atoms.push_back(layout_.atoms.size());
        layout_.atoms.push_back(std::move(atom));
    }

    void wrap(double lineHeight) {
        // Trailing spaces do not count towards the wrapped line's width.
        while (!line_.atoms.empty()) {
            const MarkupAtom& last = layout_.atoms[line_.atoms.back()];
            if (last.isImage || last.text != " ") break;
            line_.width -= last.frame.size.width;
            line_.atoms.pop_back();
        }
        endLine(lineHeight);
        // Set after endLine(), which clears it. A line feed leaves it false, so spaces that follow
        // one are kept as an indent.
        wrapped_ = true;
    }

    void endLine(double minHeight) {
        line_.height = std::max(line_.height, line_.atoms.empty() ? minHeight : 0.0);
        line_.top = nextTop_;
        for (std::size_t index : line_.atoms) {
            auto& frame = layout_.atoms[index].frame;
            frame.origin.y = line_.top + line_.height - frame.size.height;
        }
        nextTop_ = line_.top + line_.height + settings_.lineSpacing;
        layout_.lines.push_back(std::move(line_));
        line_ = MarkupLine{};
        wrapped_ = false;
    }

    void align(double widest) {
        const double box = maxWidth_ > 0 ? maxWidth_ : widest;
        for (const auto& line : layout_.lines) {
            double shift = 0;
            if (settings_.alignment == gfx::TextAlignment::Center) shift = (box - line.width) / 2;
            if (settings_.alignment == gfx::TextAlignment::Right) shift = box - line.width;
            for (std::size_t index : line.atoms) layout_.atoms[index].frame.origin.x += shift;
        }
    }

    MarkupLayout& layout_;
    const MarkupLayoutSettings& settings_;
    const double maxWidth_;
    const std::shared_ptr<const gfx::TextMeasurer> measurer_ = gfx::TextMeasurer::current();
    MarkupLine line_;
    double nextTop_ = 0;
    bool wrapped_ = false;
};

}  // namespace

MarkupLayout MarkupLayout::make(const MarkupText& text, const MarkupLayoutSettings& settings, double maxWidth,
                                const ImageResolver& resolveImage) {
    MarkupLayout layout;
    LineBuilder builder(layout, settings, maxWidth);
    for (const auto& piece : text.pieces()) {
        if (piece.kind == MarkupPiece::Kind::Text) {
            builder.addText(piece.text, piece.style);
            continue;
        }
        const gfx::Font font = fontFor(piece.style, settings.font);
        const double lineHeight = lineHeightOf(font);
        MarkupAtom atom;
        atom.font = font;
        atom.link = piece.style.link;
        // The resolver may fill atom.image through the reference, so it has to run before the atom
        // is moved into the builder. Without a resolver the picture reserves a square one line
        // high.
        const gfx::Size size = resolveImage ? resolveImage(piece.image, font, atom.image) : gfx::Size{lineHeight, lineHeight};
        builder.addImage(std::move(atom), size, lineHeight);
    }
    builder.finish();
    return layout;
}

double MarkupLayout::lineHeightOf(const gfx::Font& font) {
    return MeasuredWidths::shared().keptFont(gfx::TextMeasurer::current(), font).metrics.lineHeight;
}

void MarkupLayout::forgetMeasuredWidths() { MeasuredWidths::shared().forget(); }

void MarkupLayout::draw(gfx::DrawingContext& context) const {
    for (const auto& atom : atoms) {
        if (atom.isImage) {
            // A picture not yet at hand leaves its reserved space blank.
            if (!atom.image.isNull()) context.drawImage(atom.image, atom.frame);
            continue;
        }
        // Plain spaces paint nothing, but underlined ones go on so that the line runs unbroken
        // between words.
        if (atom.text == " " && !atom.underline) continue;
        gfx::Rect box = atom.frame;
        box.size.width += 1;  // never let rounding wrap a measured word
        context.drawText(atom.text, atom.font, atom.color, box, gfx::TextAlignment::Left, gfx::LineBreakMode::Clip, 1);
        if (atom.underline) {
            context.setStrokeColor(atom.color);
            context.setLineWidth(1);
            // The stroke is 1 thick and centred here, so in a frame whose bottom is at 17 it
            // covers 15 to 16.
            const double y = atom.frame.origin.y + atom.frame.size.height - 1.5;
            context.strokeLine({atom.frame.origin.x, y}, {atom.frame.origin.x + atom.frame.size.width, y});
        }
    }
}

std::string MarkupLayout::linkAt(gfx::Point point) const {
    // Pictures inside a link carry it too and match like words. The spacing between lines belongs
    // to no frame, so a point there finds nothing.
    for (const auto& atom : atoms) {
        if (!atom.link.empty() && atom.frame.contains(point)) return atom.link.str();
    }
    return {};
}

}  // namespace ui
