/*
 * Supplies the rules that give plain HTML tags their display type, margins and fonts. The text is
 * one string literal, so each call returns the same pointer, which stays valid for the program's
 * life and must not be freed. The tags given a display other than inline here are also listed in
 * isInlineElement in PageNesting.cpp, so a change of display here has to be made there too.
 */
#include "platform/ui/web/PageContainer.h"

namespace ui {

// The default look of HTML elements, before a page's own styles.
const char* pageMasterStyleSheet() {
    // Lengths in em follow the element's own font size, except in font-size itself, which follows
    // the parent's. An h1 directly in the body is 2 x 16 = 32px, and its 0.67em margins are about
    // 21px. An h4 sets no size and keeps its parent's. The rule for ul ul names two elements, so
    // it outweighs the single-tag rules and removes a nested list's 1em margins. An hr has no
    // height and shows through its top border alone.
    return R"css(
html { display: block; }
head, script, style, title, meta, link, base, template, noscript { display: none; }
body { display: block; margin: 8px; color: #000000; font-family: sans-serif; font-size: 16px; }
address, article, aside, blockquote, center, dd, details, dir, div, dl, dt, fieldset, figcaption, figure, footer,
form, header, hgroup, hr, main, menu, nav, ol, p, pre, section, summary, ul, h1, h2, h3, h4, h5, h6 { display: block; }
p, blockquote, dl, figure, pre, ul, ol { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
center { text-align: center; }
a { color: #0000ee; text-decoration: underline; }
a:link { color: #0000ee; }
hr { border-top: 1px solid #a0a0a0; margin-top: 0.5em; margin-bottom: 0.5em; height: 0; }
ul, ol, menu, dir { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
dd { margin-left: 40px; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
input, button, select, textarea { display: inline-block; }
button, input[type="submit"], input[type="button"] { border: 1px solid #767676; background-color: #efefef; padding: 1px 6px; }
)css";
}

}  // namespace ui
