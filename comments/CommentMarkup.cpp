/*
 * Prepares comment markup for display and measuring, derives plain text from it and opens its
 * links. Filtering is separate from the label: makeLabel only configures, so code that shows a
 * comment must pass its text through safeSource itself, as textHeight does, or the measured and
 * drawn content can differ. The plain-text functions work on the string directly and end in one
 * shared trim.
 */
#include "comments/CommentMarkup.h"

#include "core/AppConfig.h"
#include "core/HostTable.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/CharacterSet.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/markup/MarkupLabel.h"
#include "platform/ui/markup/MarkupText.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/BaseScreenLinks.h"
#include "web/Router.h"

#include "platform/ui/controller/NavigationController.h"

#include <cctype>

namespace comment_markup {

namespace {

// Built once on first use and then shared by later calls.
const fnd::CharacterSet& trimSet() {
    static const fnd::CharacterSet set =
        fnd::CharacterSet::characters("@\"／：；（）¥「」＂、[]{}#%-*+=_\\|~＜＞$€^•'&()↖ω↗");
    return set;
}

// Changes bytes one for one and never the length, so a position found in the result is valid in
// the original text too.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The src of an <img ...> tag's text as the label reads it: the tag's own attribute, entities
// decoded (never another attribute's text that holds "src="); "" when none.
std::string sourceOfTag(std::string_view tag) {
    // Uses the markup parser rather than a text search, and takes the first picture it reports.
    const auto parsed = ui::MarkupText::parse(tag);
    for (const auto& piece : parsed.pieces())
        if (piece.kind == ui::MarkupPiece::Kind::Image) return piece.image.src;
    return {};
}

// A picture source the label may load: a web address or a relative name (a smiley).
bool isAllowedPicture(const std::string& src) {
    const std::string trimmed = fnd::trimWhitespaceAndNewlines(src);
    if (trimmed.empty() || trimmed.front() == '/' || trimmed.front() == '\\' || trimmed.front() == '~') return false;
    const auto colon = trimmed.find(':');
    const auto slash = trimmed.find('/');
    const bool hasScheme = colon != std::string::npos && (slash == std::string::npos || colon < slash);
    if (!hasScheme) return trimmed.find("..") == std::string::npos;
    // Neither this machine nor a private network: a comment must not make every reader probe them.
    const auto url = fnd::Url::parse(trimmed);
    return url && url->isHttp() && !fnd::isLocalNetworkHost(url->host());
}

}  // namespace

// The night colour is chosen when the label is made; nothing here updates it if the theme changes
// later.
std::shared_ptr<ui::MarkupLabel> makeLabel() {
    auto label = ui::MarkupLabel::create();
    label->setFont(AppConfig::fontCustomWithSize(kTextFontSize));
    label->setBaseUrl(HostTable::shared().host("commentImage") + "/smilies/");
    label->setBackgroundColor(gfx::Color::clear());
    label->setClipsToBounds(true);
    label->setPictureLoadOptions(ui::ImageLoadOption::OutsideContent);
    if (ui::ThemeManager::sharedManager().isNight()) label->setTextColor(gfx::Color::fromHexString("#999999"));
    return label;
}

// Searches a lowercase copy so that "<IMG" is found as well, but copies from the original, which
// keeps the case of text and addresses. Given a<img src="file:x">b, the result is "ab".
std::string safeSource(std::string_view content) {
    std::string out;
    const std::string lower = lowered(content);
    std::size_t from = 0;
    std::size_t pictures = 0;
    while (true) {
        const auto open = lower.find("<img", from);
        if (open == std::string::npos) break;
        const auto close = lower.find('>', open);
        // A tag without a closing ">" is taken to run to the end of the content.
        const std::size_t end = close == std::string::npos ? content.size() : close + 1;
        out.append(content.substr(from, open - from));
        const std::string_view tag = content.substr(open, end - open);
        // Only kept pictures are counted, so refused ones do not use up the limit.
        if (pictures < kMostPictures && isAllowedPicture(sourceOfTag(tag))) {
            out.append(tag);
            ++pictures;
        }
        from = end;
    }
    out.append(content.substr(from));
    return out;
}

// The width must be set before the size is asked for, since it decides where lines break; the zero
// height is only a placeholder.
double textHeight(const std::string& content, double width) {
    const auto label = makeLabel();
    label->setFrame({0, 0, width, 0});
    // Measuring starts no download: pictures take their tag's size, or one line.
    label->setLoadsRemotePictures(false);
    label->setText(safeSource(content));
    return label->optimumSize().height;
}

bool isWebLink(const std::string& url) {
    const auto parsed = fnd::Url::parse(fnd::trimWhitespaceAndNewlines(url));
    return parsed && parsed->isHttp();
}

// Does nothing for other addresses, or when the root navigation has no screen to present from.
void openLink(const std::string& url) {
    if (!isWebLink(url)) return;
    const auto root = BaseScreenLinks::rootNAVC();
    if (!root || root->viewControllers().empty()) return;
    Router::displayOutsideLinkFromViewController(root->viewControllers().front(), url);
}

std::string plainText(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the character. "A😀B" becomes "AB", while symbols of
        // three bytes or fewer stay. A sequence cut off at the end is harmless, since substr stops
        // at the end of the text.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Four UTF-8 bytes are two UTF-16 units: emoji and other characters beyond the basic plane.
        if (length != 4) kept.append(text.substr(i, length));
        i += length;
    }
    // Trimming comes after the removal so that marks next to a dropped emoji are trimmed too:
    // "😀[hi]" gives "hi".
    return fnd::trim(kept, trimSet());
}

std::string cellPlainText(std::string_view trimmedContent) {
    std::string text = fnd::replaceAll(fnd::replaceAll(trimmedContent, "<strong>", ""), "</strong>", "");
    if (const auto open = text.find("<span"); open != std::string::npos) {
        const auto close = text.find(";\">", open);
        // The added 3 is the length of the ;"> marker, so <span style="color:red;">Hi</span> is
        // reduced to "Hi". Without that marker the opening tag stays, but the closing tags are
        // still removed.
        if (close != std::string::npos) text.erase(open, close + 3 - open);
        text = fnd::replaceAll(text, "</span>", "");
    }
    return plainText(text);
}

}  // namespace comment_markup
