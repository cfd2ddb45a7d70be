/*
 * Ties the forum's totals and a member's profile to their JSON, with keys spelled exactly like the
 * members; each map() hands its table to the JSON reader.
 */
#include "forum/KRTBBSForumInfoModels.h"

const fnd::ModelMap<KRTBBSStatisticsyModel>& KRTBBSStatisticsyModel::map() {
    using M = KRTBBSStatisticsyModel;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A member added to the struct needs an entry here as well, or the mapping does
    // not know it.
    static const fnd::ModelMap<M> map{
        fnd::field("todayposts", &M::todayposts),
        fnd::field("posts", &M::posts),
        fnd::field("threads", &M::threads),
        fnd::field("yesterdayposts", &M::yesterdayposts),
        fnd::field("newmember_uid", &M::newmember_uid),
        fnd::field("newmember_name", &M::newmember_name),
        fnd::field("totalmembers", &M::totalmembers),
    };
    return map;
}

const fnd::ModelMap<KRTBBSUserInfoModel>& KRTBBSUserInfoModel::map() {
    using M = KRTBBSUserInfoModel;
    // The same arrangement for the profile: renaming a member is harmless, but the quoted key has
    // to stay as the server sends it.
    static const fnd::ModelMap<M> map{
        fnd::field("uid", &M::uid),
        fnd::field("email", &M::email),
        fnd::field("username", &M::username),
        fnd::field("groupid", &M::groupid),
        fnd::field("emailstatus", &M::emailstatus),
        fnd::field("avatar_small", &M::avatar_small),
        fnd::field("avatar_middle", &M::avatar_middle),
        fnd::field("avatar_big", &M::avatar_big),
        fnd::field("grouptitle", &M::grouptitle),
        fnd::field("gender", &M::gender),
        fnd::field("field1", &M::field1),
        fnd::field("birthyear", &M::birthyear),
        fnd::field("birthmonth", &M::birthmonth),
        fnd::field("birthday", &M::birthday),
        fnd::field("bio", &M::bio),
    };
    return map;
}
