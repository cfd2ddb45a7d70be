/*
 * Links the JSON keys of a forum payload to the members they fill, and reads the poll in a
 * separate step after the plain fields, because it needs a reader of its own.
 */
#include "forum/KRTBBSDataModel.h"

const fnd::ModelMap<KRTBBSDataModel>& KRTBBSDataModel::map() {
    using M = KRTBBSDataModel;
    // Built on the first call and shared by all later ones; readPoll is hooked on here, so it runs
    // for each payload read through this map.
    static const fnd::ModelMap<M> map = fnd::ModelMap<M>{
        fnd::field("catlist", &M::catlist),
        fnd::field("forumlist", &M::forumlist),
        fnd::field("sublist", &M::sublist),
        fnd::field("favList", &M::myfavList),
        fnd::field("statistics", &M::statistics),
        fnd::field("bbs_user_info", &M::bbs_user_info),
        fnd::field("list", &M::favlist),
        fnd::field("list", &M::topiclist),
        fnd::field("list", &M::noticelist),
        fnd::field("list", &M::postlist),
        fnd::field("list", &M::replylist),
        fnd::field("list", &M::list),
        fnd::field("cur_page", &M::cur_page),
        fnd::field("max_page", &M::max_page),
        fnd::field("per_page_num", &M::per_page_num),
        fnd::field({"name", "forum_name"}, &M::name),
        fnd::field("fav", &M::fav),
        fnd::field("ban_icon", &M::ban_icon),
        fnd::field("icon", &M::icon),
        fnd::field("order", &M::order),
        fnd::field("nav_title", &M::nav_title),
        fnd::field("special", &M::special),
    }.afterMapping(&M::readPoll);
    return map;
}

// The poll goes through the poll answer's own reader, as a one-poll answer.
void KRTBBSDataModel::readPoll(const fnd::Json& object) {
    const auto poll = object.find("poll_data");
    if (poll == object.end() || !poll->is_object()) return;
    // That reader takes a list under "data", so the poll object is wrapped as {"data": [poll]} and
    // the first entry is taken back out; if none comes back, poll_data is left as it was.
    const auto answer = KRTNewsVoteModels::fromJson(fnd::Json{{"data", fnd::Json::array({*poll})}});
    if (answer && !answer->data.empty()) poll_data = answer->data.front();
}
