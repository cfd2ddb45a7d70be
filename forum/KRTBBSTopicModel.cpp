/*
 * Ties the JSON keys of a topic to the struct's members through member pointers, in one table that
 * each caller shares by reference.
 */
#include "forum/KRTBBSTopicModel.h"

const fnd::ModelMap<KRTBBSTopicModel>& KRTBBSTopicModel::map() {
    using M = KRTBBSTopicModel;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new member needs its own entry here to be tied to a key.
    static const fnd::ModelMap<M> map{
        fnd::field("tid", &M::tid),
        fnd::field("fid", &M::fid),
        fnd::field("author", &M::author),
        fnd::field("authorid", &M::authorid),
        fnd::field("subject", &M::subject),
        fnd::field("dateline", &M::dateline),
        fnd::field("lastpost", &M::lastpost),
        fnd::field("lastposter", &M::lastposter),
        fnd::field("views", &M::views),
        fnd::field("replies", &M::replies),
        fnd::field("attachment", &M::attachment),
        fnd::field("posttableid", &M::posttableid),
        fnd::field("img_list", &M::img_list),
        fnd::field("support", &M::support),
        fnd::field("against", &M::against),
        fnd::field("forum_name", &M::forum_name),
        fnd::field("displayorder", &M::displayorder),
        fnd::field("icon", &M::icon),
        fnd::field("avatar_small", &M::avatar_small),
        fnd::field("isTop", &M::isTop),
    };
    return map;
}
