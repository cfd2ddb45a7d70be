#pragma once

// Styles of a page's litehtml document after the document was made. litehtml matches style
// sheets only while it makes a document, and after that only ever adds properties to an
// element: what a script changes (a class, a style attribute set, emptied or removed, an
// element moved elsewhere) is styled here anew, element and everything inside it. Two text
// properties litehtml keeps but does not draw are applied here as well:
// - -webkit-text-fill-color: the colour text is drawn in, for the element and everything
//   inside it, over their own `color`;
// - the body's -webkit-text-size-adjust ("120%"): a scale of every text size of the page (the
//   fonts, line heights given as "normal", a number, em or %); sizes in points stay.
// Included by the web view's .cpp files only (it brings litehtml).
#include <litehtml/litehtml.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class PageContainer;

namespace page_styles {

// The smallest and largest text scale a page may ask for.
constexpr double kMinimumTextScale = 0.25;
constexpr double kMaximumTextScale = 4.0;

// Styles `element` and everything inside it from scratch, in the order the document was made
// with: the master style sheet, the elements' presentational attributes, the page's style
// sheets, the style attributes; then the text overrides.
void restyle(litehtml::document& document, const litehtml::element::ptr& element);

// ---- CSS variables ----
// litehtml puts a variable's value in place of each `var(` of a value as it reads the value, and
// then looks again from the start until none is left: a variable that names itself, directly or
// through others, never ends, and one that adds to itself doubles at each element that repeats
// it. A page's styles are therefore kept free of variables where they enter an element: the
// declarations of style sheets' rules and of style attributes that use one are left out (the
// rest of the rule or attribute stays), and so are the attributes litehtml reads as a style
// (bgcolor, align...) that use one. No value litehtml reads then holds `var(`, so it has
// nothing to put in place.

// The declarations (of a rule's block or a style attribute) without those that hold `var(` in
// any letter case, comments inside or not; the others are kept as they were written.
std::string withoutVariableUses(std::string_view declarations);

// What an element keeps of attribute `name` (lowercase) set to `value`: a style attribute
// without the declarations that use a variable; none for an attribute litehtml reads as a style
// whose value uses one; any other attribute as it is.
std::optional<std::string> attributeWithoutVariableUses(std::string_view name, std::string_view value);

// ---- Generated content ----
// litehtml makes an element of every word and every blank of a `content` value, for each
// element its rule matches (an 11 KB page of a few rules took gigabytes): style sheets keep
// `content` values of at most kMaximumContentPieces words and blanks and kMaximumContentBytes.

constexpr std::size_t kMaximumContentPieces = 32;
constexpr std::size_t kMaximumContentBytes = 1024;

// The words and blanks litehtml makes of a value: each run of characters other than spaces
// and tabs, and each space or tab (quotes and escapes count as written, which counts no fewer).
std::size_t contentPiecesOf(std::string_view value);

// The declarations (of a style sheet's rule, comments taken out) without the `content`
// declarations past the limits; the others are kept as they were written.
std::string withoutLongContent(std::string_view declarations);

// Applies the text fill colour and the text scale to `element` and everything inside it; after
// litehtml computed their styles itself (the document was made, the media changed).
void applyTextOverrides(const litehtml::element::ptr& element, double textScale);

// The text scale the body asks for: "120%" is 1.2; none, "auto", "none" or what is not a
// percentage is 1; limited to the range above.
double requestedTextScale(const litehtml::document& document);

// Follows the body's text scale: when it differs from the container's, the container's fonts
// take the new scale and the whole document is styled again. True when the scale changed.
bool followTextScale(litehtml::document& document, PageContainer& container);

}  // namespace page_styles
}  // namespace ui
