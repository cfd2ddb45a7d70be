/*
 * Works on link texts and styled strings: it rewrites the scheme of the app's own site links,
 * sorts paths into types by their text, and wraps regex and colour or font calls. Links are cut up
 * by hand, and the host is looked up in the shared HostTable before anything is changed. The one
 * lasting effect is the registered "UserAgent" default, which is switched between a form with the
 * client marker and one without.
 */
#include "core/Common.h"

#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "core/HostTable.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/regex/Regex.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/foundation/text/Unicode.h"
#include "platform/ui/web/WebView.h"

namespace {

struct SchemeAndHost {
    std::string scheme;  // lower case
    std::string host;    // lower case
};

// The scheme and host of an absolute URL text ("scheme://[user@]host[:port]/..."); none when
// the text has no authority.
std::optional<SchemeAndHost> schemeAndHost(std::string_view url) {
    const auto separator = url.find("://");
    // A separator at position 0 means the scheme is empty, which counts as no URL.
    if (separator == std::string_view::npos || separator == 0) return std::nullopt;
    std::string_view authority = url.substr(separator + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The last '@' ends the user part, so an '@' inside that part doesn't cut the host short.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // A bracketed IPv6 host contains colons itself, so the port cut below would break it; such
    // URLs give no result.
    if (authority.starts_with('[')) return std::nullopt;
    authority = authority.substr(0, authority.find(':'));
    // With the scheme "HTTP" and the authority "u@Host:80" this yields "http" and "host", ready
    // for exact comparison.
    return SchemeAndHost{fnd::lowercased(url.substr(0, separator)), fnd::lowercased(authority)};
}

bool isSiteHost(const std::string& host) { return HostTable::shared().isSiteHost(host); }

// The version is part of the marker, so the search for it in updateUserAgentWithIsShutDown
// compares the version text too.
std::string clientMarker() { return fnd::stringWithFormat(";Quorvex-IosClient;%@", appShortVersion()); }

}  // namespace

// Returns the URL unchanged unless it is http or https on a site host.
std::string Common::replacingCharForDomainWithURL(std::string_view url) {
    const auto parts = schemeAndHost(url);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https") || !isSiteHost(parts->host)) {
        return std::string(url);
    }
    // The kept rest starts with "://", so the protocol setting has to be the bare scheme name.
    return AppConfig::sharedManager().protocol + std::string(url.substr(parts->scheme.size()));
}

void Common::updateUserAgentWithIsShutDown(bool isShutDown) {
    // A fresh web view tells the user agent that web views send now (an earlier registration
    // included).
    const std::string userAgent = ui::WebView::create()->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
    const std::string marker = clientMarker();
    const bool hasMarker = fnd::contains(userAgent, marker);
    // Work is needed in two cases only: shut down with the marker present (remove it), or not shut
    // down with the marker absent (append it). Otherwise the text is already right, and repeated
    // calls don't pile up markers.
    if (isShutDown != hasMarker) return;
    const std::string updated = isShutDown ? fnd::replaceAll(userAgent, marker, "") : userAgent + marker;
    fnd::UserDefaults::standard().registerDefaults(fnd::Json{{"UserAgent", updated}});
}

// The order of the tests decides when several match. ".hlv?" wins over everything, so
// "a.hlv?f=mp4" is "hlv", but "mp4" anywhere comes before the other tests, so "/hlv/a.mp4" is
// "mp4". No match gives an empty string.
std::string Common::getVideoTypeByDownPath(std::string_view path) {
    if (fnd::contains(path, ".hlv?")) return "hlv";
    if (fnd::contains(path, "mp4")) return "mp4";
    if (fnd::contains(path, ".flv") || fnd::contains(path, "/flv/")) return "flv";
    if (fnd::contains(path, "/hlv/") || fnd::contains(path, ".hlv")) return "hlv";
    return "";
}

// With a leading slash the first component is empty, so components[1] is the top folder.
// "/nba/a-b-c/5.html" gives 2 because its second folder has three dash-separated parts,
// "/nba/news/5.html" gives 1, and "/nba/5.html" gives 3 because it has only three components.
long long Common::getNeiyeFilenameType(std::string_view path) {
    if (fnd::contains(path, "/quorvex")) return 0;
    const auto components = fnd::split(path, "/");
    if (components.size() < 4) return 3;
    if (fnd::split(components[2], "-").size() > 2) return 2;
    const std::string& folder = components[1];
    return folder == "tiyu" || folder == "nba" || folder == "zuqiu" ? 1 : 3;
}

bool Common::regexString(std::string_view text, std::string_view regex) {
    return fnd::regexMatchesWhole(text, regex);
}

// Changes the caller's string in place and returns a reference to that same string, not a copy.
std::string& Common::replaceRegexPatternStr(std::string_view pattern, std::string& text, std::string_view placeStr) {
    text = fnd::regexReplaceAll(text, pattern, placeStr);
    return text;
}

gfx::AttributedString Common::getAttributedStringWithStr(std::string_view str, gfx::TextRange defaultRange,
                                                         const gfx::Color& defaultColor, gfx::TextRange specialRange,
                                                         const gfx::Color& specialColor) {
    gfx::AttributedString styled{std::string(str)};
    // Each range gets its own colour in a separate call; text outside both ranges gets none here.
    styled.setColor(specialRange, specialColor);
    styled.setColor(defaultRange, defaultColor);
    return styled;
}

gfx::AttributedString Common::getAttributedStringWithStr(std::string_view str, gfx::TextRange defaultRange,
                                                         const gfx::Font& defaultFont, gfx::TextRange specialRange,
                                                         const gfx::Font& specialFont) {
    gfx::AttributedString styled{std::string(str)};
    styled.setFont(specialRange, specialFont);
    styled.setFont(defaultRange, defaultFont);
    return styled;
}
