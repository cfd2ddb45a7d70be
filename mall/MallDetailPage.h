#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
class Url;
}
namespace ui {
class Button;
class View;
class ViewController;
class WebView;
}  // namespace ui
class CommentTool;
class QVUMengShareModel;
class QVWebViewController;

// What the mall's product and promotion pages share: the bar along the bottom with its comment
// and action buttons, the page address, the comment engine's positioned opening, the comment
// page, the share sheet and the page's offline overlay.
namespace malldetail {

inline constexpr double kBottomBarHeight = 64;
// The comment page of a positioned opening opens this long after the item arrived.
inline constexpr double kPositionedOpeningDelay = 0.5;

// The bar at the bottom of `host`, full width, over the web page; colour key "POST".
std::shared_ptr<ui::View> makeBottomBar(ui::View& host);
// The comment button in the bar: "icon_pinglun", title "0", 40 high and at least 40 wide, at
// `x` from the bar's left edge (none: centred), centred vertically; `action` runs on a tap.
std::shared_ptr<ui::Button> makeCommentButton(ui::View& bar, std::optional<double> x, std::function<void()> action);
// The action button: white 17-point title, corner radius 5, 120 x 44, 8 from the bar's right
// edge, centred vertically.
std::shared_ptr<ui::Button> makeActionButton(ui::View& bar, std::function<void()> action);
void setAction(ui::Button& button, const std::string& title, const std::string& hexColor);

// The comment button's title for a count answer: "0" for none or an empty text.
std::string commentCountTitle(const std::optional<std::string>& count);
// Titles the comment button with the count, widening it as the text needs.
void setCommentCount(ui::Button& button, const std::optional<std::string>& count);
// The comment page that holds floor `floor` (1-based): trunc((floor - 1) / comments per page).
std::int64_t commentPageForFloor(std::int64_t floor);
// Shows "评论定位中..." on the page and arms the engine to open at the floor's page.
void armPositionedOpening(ui::ViewController& page, CommentTool& tool, std::int64_t floor);

// The mall domain, `path` and the id as one encoded path segment; none for a refused id.
std::optional<fnd::Url> pageAddress(const std::string& path, const std::string& id);

// What a comment page of a mall item is given.
struct CommentPageItem {
    std::string filename;
    std::string title;
    std::int64_t segmentOption = 0;
    std::string shareURL;
    std::string thumbnail;
};
// Pushes the item's comment page (bottom bar hidden) with the page's engine; `showId` opens it at
// that comment.
void pushCommentPage(ui::ViewController& page, const std::shared_ptr<CommentTool>& tool, const CommentPageItem& item,
                     std::optional<std::int64_t> showId);

// "来自 " and the program's own microblog account.
std::string sharedFrom();
// The mall share sheet for the page: its refresh entry reloads the web view, its shopping
// feedback entry opens the feedback chat of category "2".
void presentShareSheet(const std::shared_ptr<QVWebViewController>& page, const QVUMengShareModel& model);

// A load of the page's web view that finished removes the overlay; one that failed while the
// program is offline covers the web view with the error overlay, whose tap runs `retry`.
void pageLoadFinished(ui::WebView& webView);
void pageLoadFailed(ui::WebView& webView, std::function<void()> retry);

}  // namespace malldetail
