#pragma once

#include "DynamicRoutes.h"

#include <nlohmann/json.hpp>

#include <ctime>

#include <memory>
#include <string>
#include <vector>

namespace site {

class PostedComments;
class SiteClock;

// Web users' avatars ("/avatar.php" on the user centre), the item files of the home page's news
// rows ("/news/ios/json/news/<day>/<id>.htm"), and the comments of every news item
// ("news-<yyyy-MM-dd>-<n>") on the comment host's PHP pages ("/json_cache.php" newest pages of
// twenty and counts, "/mobile/hot.php") and as the comment cache host's files
// ("/json/news/<yyyy>/<MM>/<dd>/<n>_hot.htm", "_count.htm", "_<page>.htm"): fifty comments with
// markup, smileys, links, replies three levels deep and blank lines, from the app and from the
// web, and the comments and replies accepted during the run.
std::vector<DynamicRoute> newsCommentRoutes(const std::shared_ptr<const SiteClock>& clock,
                                            const std::shared_ptr<const PostedComments>& posted);

// The newest page `page` (-1: the newest) of a news item's comments, {"list", "info"}.
nlohmann::ordered_json newsCommentPage(const std::string& file, long long page, std::time_t now,
                                       const PostedComments& posted);

}  // namespace site
