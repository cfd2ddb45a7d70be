#pragma once

#include "DynamicRoutes.h"

#include <memory>
#include <vector>

namespace site {

class CoinLedger;

// The user centre's member records, kept for the run (each site process starts afresh):
// - "/usercenter/member_info.php": the signed-in user's record (known by the "Example_auth"
//   cookie; a name the site has not seen gets the sample values: 男, 北京, 1990-06-18, not
//   verified, no phone, the nickname still changeable), or with `usercode` and `platform` the
//   record of the fictional member kProfileMemberCode ("mobile").
// - guess "/guess/ajax/userMoney.php": the coin records of the same two; the signed-in user's
//   "gold" is the run's balance (CoinLedger).
// - "/usercenter/update_member.php" (POST `name`, `gender`, `city` or `birthday`): stored for
//   the next member information; a nickname is changed once, then `change` is false.
// - "/usercenter/follow.php" (`usercode`, `platform`, `type` follow or unfollow): the follow
//   state and both users' counts change.
// - "/usercenter/auth.php": the verification page (served over https by the client).
// Without a signed-in user the member calls answer "error" with "请先登录".
std::vector<DynamicRoute> profileRoutes(const std::shared_ptr<CoinLedger>& ledger);

inline constexpr const char* kProfileMemberCode = "20231";
inline constexpr const char* kProfileMemberName = "球友阿杰";

}  // namespace site
