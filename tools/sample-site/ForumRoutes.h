#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class ForumPostings;
class SiteClock;

// The native forum on the forum host (bbs.qv.quorvex.test), answering in the forum's envelope
// ({"status", "mesg", "data"}):
// - POST "/forum/forum": the groups "篮球" and "足球" with their boards (icons on the picture
//   host), and "favList", the signed-in user's followed boards (足球讨论区 at the start; none
//   when signed out).
// - "/forum/forum_thread_list": board 12 holds 25 topics, newest reply first, in pages of 10
//   after `last_tid`; some topics carry 1 to 4 thumbnails ("/small/" paths); the other boards a
//   few topics each. "/forum/top_thread": two sticky topics of board 12.
// - "/favorite/add" and "/favorite/del" (idtype "fid") follow and leave boards for the run;
//   "/forum/post_up_down" counts an up vote. Both answer status -1 "请先登录" when signed out.
// A board's topics posted during the run (`postings`) come first.
std::vector<DynamicRoute> forumRoutes(const std::shared_ptr<const SiteClock>& clock,
                                      const std::shared_ptr<const ForumPostings>& postings);

}  // namespace site
