#include "platform/ui/web/PageTextPieces.h"

#include <algorithm>

namespace ui {

namespace {

// The length of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

char32_t codePointAt(const char* text, std::size_t length) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    switch (length) {
    case 2: return char32_t((s[0] & 0x1F) << 6 | (s[1] & 0x3F));
    case 3: return char32_t((s[0] & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F));
    case 4: return char32_t((s[0] & 0x07) << 18 | (s[1] & 0x3F) << 12 | (s[2] & 0x3F) << 6 | (s[3] & 0x3F));
    default: return s[0];
    }
}

// Characters a line may break before and after, as in Chinese and Japanese text (ideographs,
// kana, full-width forms and CJK punctuation).
bool breaksAroundItself(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation a line may not start with, and punctuation a line may not end with.
bool isClosingPunctuation(char32_t c) {
    return std::u32string_view(U"，。、；：！？）」』】》〉”’…—．,.!?;:)]}〕］｝").find(c) != std::u32string_view::npos;
}
bool isOpeningPunctuation(char32_t c) { return std::u32string_view(U"（「『【《〈“‘〔［｛").find(c) != std::u32string_view::npos; }

}  // namespace

bool isTextSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

void forEachTextPiece(std::string_view text, const TextPieceVisitor& visit) {
    std::string word;
    // A break may follow the word (it ends with an ideograph or closing punctuation); the word
    // ends with opening punctuation, which stays with what follows.
    bool breakAfter = false;
    bool afterOpening = false;
    const auto flush = [&] {
        if (!word.empty()) visit(word, false);
        word.clear();
    };
    const std::size_t length = text.size();
    for (std::size_t i = 0; i < length;) {
        const std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), length - i);
        const char32_t c = n > 1 ? codePointAt(text.data() + i, n) : static_cast<unsigned char>(text[i]);
        if (n == 1 && isTextSpace(text[i])) {
            flush();
            visit(std::string(1, text[i]), true);
            breakAfter = afterOpening = false;
        } else if (isClosingPunctuation(c)) {
            word.append(text.data() + i, n);
            breakAfter = true;
            afterOpening = false;
        } else if (breaksAroundItself(c)) {
            if (!afterOpening) flush();
            word.append(text.data() + i, n);
            afterOpening = isOpeningPunctuation(c);
            breakAfter = !afterOpening;
        } else {
            if (breakAfter) flush();
            word.append(text.data() + i, n);
            breakAfter = afterOpening = false;
        }
        i += n;
    }
    flush();
}

std::size_t textPieceCount(std::string_view text) {
    std::size_t count = 0;
    forEachTextPiece(text, [&count](const std::string&, bool) { ++count; });
    return count;
}

std::size_t lengthOfFirstTextPieces(std::string_view text, std::size_t pieces) {
    std::size_t length = 0;
    std::size_t taken = 0;
    forEachTextPiece(text, [&](const std::string& piece, bool) {
        if (taken < pieces) length += piece.size();
        ++taken;
    });
    return length;
}

}  // namespace ui
