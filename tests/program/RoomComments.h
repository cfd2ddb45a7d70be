#pragma once
// The comments of a live-day match's room as the sample site serves them, read by a test.

#include "LiveDay.h"
#include "platform/foundation/Json.h"
#include "tests/support/SampleSite.h"
#include "tests/support/net/LoadHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

namespace e2e {

// The newest comment of the site's newest page of a running match whose room `shows` takes,
// without a quoted comment above it; "" when there is none.
inline std::string newestCommentOfRooms(const qvtest::SampleSiteProcess& site, const std::string& commentKey,
                                        const std::function<bool(int room)>& shows) {
    for (const auto& [name, value] : site.environment()) setenv(name.c_str(), value.c_str(), 1);
    const auto result = qvtest::load("http://comment.qv.quorvex.test/json_cache.php?file=" + commentKey + "&pageno=-1");
    unsetenv("QUORVEX_CONNECT_TO");
    unsetenv("QUORVEX_CA_FILE");
    const auto page = fnd::Json::parse(result.data, nullptr, false);
    if (page.is_discarded() || !page.contains("list")) return {};
    for (const auto& entry : page["list"]) {
        if (shows(entry.value("room", 0)) && !entry.contains("children")) return entry.value("content", std::string());
    }
    return {};
}

// The newest such comment that the home side's fan room shows (comments of no room belong to it).
inline std::string newestHomeRoomComment(const qvtest::SampleSiteProcess& site, const std::string& commentKey) {
    return newestCommentOfRooms(site, commentKey, [](int room) { return room < 2; });
}

// The newest home-room comment of today's match whose home side is `team` ("" when none): the
// day's matches, and so their comments, change with the date.
inline std::string newestHomeRoomCommentOfTeam(const qvtest::SampleSiteProcess& site, const std::string& team) {
    const auto matches = site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)));
    const auto match = std::find_if(matches.begin(), matches.end(), [&](const auto& m) { return m.home == team; });
    return match == matches.end() ? std::string() : newestHomeRoomComment(site, match->commentKey());
}

}  // namespace e2e
