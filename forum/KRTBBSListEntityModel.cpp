/*
 * Ties the JSON keys of a board to the fields of its model, in one table that is built on the
 * first call and shared by later ones. The keys match the field names except for the child boards,
 * which come under "sun_list" and land in son.
 */
#include "forum/KRTBBSListEntityModel.h"

const fnd::ModelMap<KRTBBSListEntityModel>& KRTBBSListEntityModel::map() {
    using M = KRTBBSListEntityModel;
    static const fnd::ModelMap<M> map{
        fnd::field("fid", &M::fid),
        fnd::field("fup", &M::fup),
        fnd::field("name", &M::name),
        fnd::field("type", &M::type),
        fnd::field("displayorder", &M::displayorder),
        fnd::field("threads", &M::threads),
        fnd::field("posts", &M::posts),
        fnd::field("todayposts", &M::todayposts),
        fnd::field("yesterdayposts", &M::yesterdayposts),
        fnd::field("ban_icon", &M::ban_icon),
        fnd::field("icon", &M::icon),
        fnd::field("redirect", &M::redirect),
        fnd::field("moderators", &M::moderators),
        fnd::field("fav", &M::fav),
        fnd::field("sun_list", &M::son),
        fnd::field("close_son", &M::close_son),
        fnd::field("forumscount", &M::forumscount),
        fnd::field("isClose", &M::isClose),
    };
    return map;
}
