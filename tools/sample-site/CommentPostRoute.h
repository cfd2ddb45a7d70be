#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class PostedComments;

// The comment host's "/mobile/post.php": a post needs its thirteen fields and a non-empty
// content; without an "openid" its "key" must be the MD5 of "t" followed by the client's comment
// salt. A refusal answers "status" "error" with an "info"; an accepted post gets the next id and
// goes into `posted`.
std::vector<DynamicRoute> commentPostRoutes(const std::shared_ptr<const SiteClock>& clock,
                                            const std::shared_ptr<PostedComments>& posted);

}  // namespace site
