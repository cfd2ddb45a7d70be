#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class ForumPostings;
class SiteClock;

// The signed-in user's side of the native forum on the forum host, in the forum's envelope
// (status -1 "请先登录" when signed out):
// - POST "/forum/post" (multipart): a new topic (or poll, with its options, "maxchoice" and
//   "expiration") at the top of its board for the run; subject = the title, or the content's
//   first 20 characters; its "post_pic[]" parts served at "/upload/<tid>-<n>" (and
//   "/upload/small/..."). Answers 1 "发帖成功".
// - "/forum/thread_list": the user's topics (this run's first), or with a `uid` and `platform`
//   another member's twelve; "/favorite/list": the user's favourite topics (three at the start,
//   "/favorite/add" and "/favorite/del" with idtype "tid" change them); "/user/user_post": 12
//   replies at the start plus this run's; all pages of 10.
// - "/message/list": 15 messages (ids 5120 down to 5106; the newest a "system" message, the
//   others about replies in topic 5001 with their floors), 10 a page after `last_id`.
std::vector<DynamicRoute> forumUserRoutes(const std::shared_ptr<const SiteClock>& clock,
                                          const std::shared_ptr<ForumPostings>& postings);

}  // namespace site
