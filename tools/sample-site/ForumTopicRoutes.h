#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class ForumPostings;
class SiteClock;

// The topic pages of the native forum on the forum host, in the forum's envelope:
// - "/forum/post_list": topic 5001 (board 12) is a head post with two pictures, a board link and
//   a news link, then 34 replies (avatars, 1 to 4 thumbnails, inline pictures, quotes) in pages
//   of `per_page_num` after the head post, newest first for `order_type` "desc";
//   "post_position" answers the page holding that floor as the first page. Topic 5002 is a poll
//   (`special` 1, two options); any other topic a short head post and three replies. `fav` is
//   the signed-in user's favourite state in `postings`.
// - "/forum/hot_post": three hot replies of 5001, none for other topics.
// - "/forum/comment" (multipart): keeps the reply (and its "post_pic[]" pictures, served on the
//   picture host under "/forum/reply/") for the run, also among the user's replies in
//   `postings`; "回复成功" with the new post; -1 "请先登录" when signed out; empty content refused.
// - "/forum/poll": counts the chosen options once per user ("您已经投过票了" the second time).
std::vector<DynamicRoute> forumTopicRoutes(const std::shared_ptr<const SiteClock>& clock,
                                           const std::shared_ptr<ForumPostings>& postings);

}  // namespace site
