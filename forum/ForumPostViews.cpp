/*
 * Builds the labels and thumbnails that show a forum post, and measures how high its text and
 * pictures will be. Text heights come from one shared label and are kept in a map by message and
 * width, so the functions that fill and clear that map have to agree on its key. A tapped link is
 * stripped of quotation marks, checked for its scheme and host, and only then handed to the
 * router.
 */
#include "forum/ForumPostViews.h"

#include "core/Common.h"
#include "core/StringExtensions.h"
#include "forum/ForumFadingPicture.h"
#include "forum/ForumPictureCopies.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/markup/MarkupLabel.h"
#include "platform/ui/markup/MarkupText.h"
#include "platform/ui/theme/ThemeManager.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "ui/BaseScreenLinks.h"
#include "web/Router.h"

#include <algorithm>
#include <map>
#include <utility>
#include <cmath>

namespace forum_post_views {

std::shared_ptr<ui::MarkupLabel> contentLabel() {
    auto label = ui::MarkupLabel::create();
    label->setLoadsRemotePictures(false);
    label->setLocalPictureFolder(forum_pictures::copyFolder());
    label->setBackgroundColor(gfx::Color::clear());
    // The night setting is read once, as the label is made; in the day the label keeps its own
    // default colour.
    if (ui::ThemeManager::sharedManager().isNight()) label->setTextColor(gfx::Color::fromHexString("#999999"));
    return label;
}

std::shared_ptr<ui::Label> nameLabel() {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::systemFont(16));
    label->setTextColor(gfx::Color::rgb255(103, 178, 250));
    label->setBackgroundColor(gfx::Color::clear());
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    return label;
}

std::shared_ptr<ui::Label> timeLabel() {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::systemFont(14));
    label->setTextAlignment(gfx::TextAlignment::Left);
    label->setTextColor(gfx::Color::lightGray());
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

namespace {

// Measured heights by message and width: a list asks every row's height at every reload. A
// rewritten message is another key, so its height is measured anew.
std::map<std::pair<std::string, double>, double>& measuredHeights() {
    // Built on first use and shared by the lookup and both forget functions.
    static std::map<std::pair<std::string, double>, double> heights;
    return heights;
}

// A ceiling on the map, whose keys hold whole message texts.
constexpr std::size_t kMostMeasuredHeights = 20000;

bool hasPictures(const ui::MarkupText& markup) {
    return std::any_of(markup.pieces().begin(), markup.pieces().end(),
                       [](const ui::MarkupPiece& piece) { return piece.kind == ui::MarkupPiece::Kind::Image; });
}

// One label kept for measuring, as the rows are measured one after the other. It keeps only
// the sizes of the copies it reads.
ui::MarkupLabel& measuringLabel() {
    static const auto measuring = [] {
        auto label = ui::MarkupLabel::create();
        label->setLoadsRemotePictures(false);
        label->setKeepsPictureSizesOnly(true);
        return label;
    }();
    return *measuring;
}

}  // namespace

double textHeight(const std::string& message, double width) {
    auto& heights = measuredHeights();
    // The width is part of the key, so the same post at two widths has two entries.
    const auto key = std::make_pair(message, width);
    if (const auto found = heights.find(key); found != heights.end()) return found->second;
    auto& measuring = measuringLabel();
    // The text gets 16 less than the row: a width of 320 is measured at 304. The caller has to lay
    // its label out with the same margin for the height to match.
    measuring.setFrame({0, 0, width - 16, 500});
    // Set before the check below, which looks at the pieces parsed from this very text.
    measuring.setText(message);
    // The copies' folder of the app folder in use (tests change it), asked for only by a post
    // with pictures: finding it looks at the disk, once per row of a long list otherwise.
    if (hasPictures(measuring.markupText())) measuring.setLocalPictureFolder(forum_pictures::copyFolder());
    const double height = measuring.optimumSize().height;
    // A full map is emptied whole instead of dropping single entries; later calls simply measure
    // again. The new height goes in afterwards, so it survives the clearing.
    if (heights.size() >= kMostMeasuredHeights) heights.clear();
    heights.emplace(key, height);
    return height;
}

void forgetMeasuredHeights() {
    measuredHeights().clear();
    measuringLabel().setKeepsPictureSizesOnly(true);  // drops the kept picture sizes too
}

void forgetMeasuredHeightsNaming(const std::string& text) {
    // The key's first part is the message, so its entries at every width go together.
    std::erase_if(measuredHeights(), [&text](const auto& entry) { return entry.first.first.find(text) != std::string::npos; });
}

double thumbnailsHeight(std::size_t count, double width) {
    // Rounded up, so a partly filled row takes full height: 4 pictures at width 320 make 2 rows, 2
    // x 288 / 3 + 2 x 8 = 208. No pictures give 0.
    const double rows = std::ceil(static_cast<double>(count) / 3.0);
    return rows * (width - 32) / 3 + rows * 8;
}

bool opensFromPost(const std::string& url) {
    // Escaped as a whole first, so that a link holding Chinese characters or spaces still parses.
    const auto address = fnd::Url::parse(fnd::percentEscapeUrl(url));
    return address && address->isHttp() && !fnd::isLocalNetworkHost(address->host());
}

void routeLink(const std::string& url) {
    // The quotation marks go first, so that the address checked is exactly the one passed on.
    const std::string link = fnd::replaceAll(url, "\"", "");
    if (!opensFromPost(link)) return;
    const auto root = BaseScreenLinks::rootNAVC();
    // Without a root stack or a page in it there is nothing to present from, and the tap does
    // nothing.
    if (!root || root->viewControllers().empty()) return;
    Router::displayOutsideLinkFromViewController(root->viewControllers().front(), link);
}

std::vector<std::shared_ptr<ui::ImageView>> thumbnails(const std::vector<std::string>& urls,
                                                       std::function<void(const std::shared_ptr<ui::ImageView>&)> tapped) {
    std::vector<std::shared_ptr<ui::ImageView>> views;
    const auto placeholder = gfx::ImageLibrary::shared().imageNamed("placehold1");
    for (const auto& url : urls) {
        auto view = ui::ImageView::create();
        view->setClipsToBounds(true);
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        view->setUserInteractionEnabled(true);
        // The search finds the first equal address, so {a, b, a} gets the tags 0, 1, 0, and a tap
        // on the repeat leads to the same picture index.
        view->setTag(static_cast<long>(std::find(urls.begin(), urls.end(), url) - urls.begin()));
        // The recognizer belongs to the view, so a strong pointer in its block would keep the view
        // alive through itself.
        const std::weak_ptr<ui::ImageView> weak = view;
        view->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak, tapped](ui::GestureRecognizer&) {
            // `tapped` may be empty; that is checked at the tap, not here at creation.
            if (const auto self = weak.lock(); self && tapped) tapped(self);
        }));
        loadFadingPicture(view, url, placeholder);
        views.push_back(std::move(view));
    }
    return views;
}

std::string relativeTime(const std::string& dateline) {
    // Nothing to parse, so the date functions aren't asked.
    if (dateline.empty()) return {};
    return Common::currentBbsDateDifferWithDatestr(getDateStringWithDateStr(dateline, "yyyy-MM-dd HH:mm"));
}

}  // namespace forum_post_views
