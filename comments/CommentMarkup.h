#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class MarkupLabel;
class View;
}  // namespace ui

// How comment texts are shown: one label setting for the cells, the nested replies and their
// height rule, so that what is measured is what is drawn.
namespace comment_markup {

// The font of comment texts.
inline constexpr double kTextFontSize = 15;

// A markup label for comment texts: the comment font, smileys named by a relative picture name
// from the comment-picture host's "/smilies/", clear background, clipping; night text "#999999".
std::shared_ptr<ui::MarkupLabel> makeLabel();
// Pictures one comment may show; the ones after are left out.
inline constexpr std::size_t kMostPictures = 20;

// The comment's markup with every picture left out whose source would be read from anywhere
// but the web (http or https) or the bundled pictures: file paths, file: and data: addresses,
// hosts of this machine or a private network; and every picture past the first kMostPictures.
// The label's pictures load as outside content.
std::string safeSource(std::string_view content);
// The text's height in a comment label of `width`.
double textHeight(const std::string& content, double width);

// Links in comments open in the app only when they are web addresses (http or https).
bool isWebLink(const std::string& url);
// Opens a web link of a comment through the router over the root navigation's first screen.
void openLink(const std::string& url);

// The text of the invisible plain-text label: without every character of two UTF-16 units
// (emoji and the like) and trimmed at both ends of the comment trim set.
std::string plainText(std::string_view text);
// The cell's plain text: also without "<strong>" / "</strong>", the first "<span" opening tag
// (through its first ";\">") and every "</span>".
std::string cellPlainText(std::string_view trimmedContent);

}  // namespace comment_markup
