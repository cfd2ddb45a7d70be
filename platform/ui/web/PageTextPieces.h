#pragma once

// The pieces a page's text is laid out in. litehtml makes an element (about 300 bytes) of every
// piece: each word, each blank, and each character of Chinese and Japanese text (with the
// punctuation that keeps to it), so that lines break between them. The page's container splits
// text here, and the page's limits count the pieces here, before litehtml makes them.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ui {

// Called for each piece of a text in order: the pieces together are the whole text.
using TextPieceVisitor = std::function<void(const std::string& piece, bool blank)>;
void forEachTextPiece(std::string_view text, const TextPieceVisitor& visit);

std::size_t textPieceCount(std::string_view text);
// The length of the start of `text` that holds its first `pieces` pieces (all of it when it holds
// no more).
std::size_t lengthOfFirstTextPieces(std::string_view text, std::size_t pieces);

// The blanks of HTML text (each is a piece of its own).
bool isTextSpace(char c);

}  // namespace ui
