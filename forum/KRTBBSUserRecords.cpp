/*
 * Ties the JSON keys of three kinds of list rows to their structs, with one table for each kind.
 * Each table is built on the first call of its map() and then shared by reference.
 */
#include "forum/KRTBBSUserRecords.h"

const fnd::ModelMap<KRTBBSFavoriteModel>& KRTBBSFavoriteModel::map() {
    using M = KRTBBSFavoriteModel;
    // Key and member differ in two places: "id" fills tid and "description" fills descript. The
    // string decides which JSON value is meant, so a member can be renamed without touching its
    // key.
    static const fnd::ModelMap<M> map{
        fnd::field("favid", &M::favid),       fnd::field("uid", &M::uid),
        fnd::field("id", &M::tid),            fnd::field("idtype", &M::idtype),
        fnd::field("spaceuid", &M::spaceuid), fnd::field("title", &M::title),
        fnd::field("description", &M::descript), fnd::field("dateline", &M::dateline),
        fnd::field("author", &M::author),     fnd::field("authorid", &M::authorid),
        fnd::field("replies", &M::replies),   fnd::field("forum_name", &M::forum_name),
        fnd::field("icon", &M::icon),
    };
    return map;
}

const fnd::ModelMap<KRTBBSReplyModel>& KRTBBSReplyModel::map() {
    using M = KRTBBSReplyModel;
    // Here fid, pid and tid are integers, while support, against and position are text and need
    // converting before any arithmetic.
    static const fnd::ModelMap<M> map{
        fnd::field("fid", &M::fid),           fnd::field("pid", &M::pid),
        fnd::field("tid", &M::tid),           fnd::field("first", &M::first),
        fnd::field("subject", &M::subject),   fnd::field("message", &M::message),
        fnd::field("position", &M::position), fnd::field("author", &M::author),
        fnd::field("authorid", &M::authorid), fnd::field("support", &M::support),
        fnd::field("against", &M::against),   fnd::field("dateline", &M::dateline),
        fnd::field("platform", &M::platform), fnd::field("version_code", &M::version_code),
        fnd::field("icon", &M::icon),         fnd::field("forum_name", &M::forum_name),
    };
    return map;
}

const fnd::ModelMap<KRTBBSNoticeModel>& KRTBBSNoticeModel::map() {
    using M = KRTBBSNoticeModel;
    // The key "id" fills nid here, not tid as for a favourite, because a message has a "tid" of
    // its own. The spelling "froum_name" is part of the key, so changing it would make the entry
    // look for a different JSON value.
    static const fnd::ModelMap<M> map{
        fnd::field("id", &M::nid),
        fnd::field("uid", &M::uid),
        fnd::field("type", &M::type),
        fnd::field("nnew", &M::nnew),
        fnd::field("authorid", &M::authorid),
        fnd::field("author", &M::author),
        fnd::field("note", &M::note),
        fnd::field("dateline", &M::dateline),
        fnd::field("from_id", &M::from_id),
        fnd::field("from_idtype", &M::from_idtype),
        fnd::field("from_num", &M::from_num),
        fnd::field("category", &M::category),
        fnd::field("tid", &M::tid),
        fnd::field("froum_name", &M::froum_name),
        fnd::field("avatar_small", &M::avatar_small),
        fnd::field("position", &M::position),
    };
    return map;
}
