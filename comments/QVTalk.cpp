/*
 * Tells the JSON mapper which key fills which member of a reply notice and of the two comments it
 * carries. Each table is a function-local static, built on first use and then shared by later
 * calls.
 */
#include "comments/QVTalk.h"

const fnd::ModelMap<QVTalkContent>& QVTalkContent::map() {
    using M = QVTalkContent;
    static const fnd::ModelMap<M> map{
        fnd::field("c_id", &M::c_id),           fnd::field("c_filename", &M::c_filename),
        fnd::field("c_uid", &M::c_uid),         fnd::field("p_id", &M::p_id),
        fnd::field("c_username", &M::c_username), fnd::field("c_muid", &M::c_muid),
        fnd::field("p_content", &M::p_content), fnd::field("c_content", &M::c_content),
        fnd::field("floor", &M::floor),         fnd::field("status", &M::status),
        fnd::field("info", &M::info),
    };
    return map;
}

// Only "id" differs from the name of its member, talkId; the other keys match theirs.
const fnd::ModelMap<QVTalk>& QVTalk::map() {
    using M = QVTalk;
    static const fnd::ModelMap<M> map{
        fnd::field("id", &M::talkId),         fnd::field("content", &M::content),
        fnd::field("createtime", &M::createtime), fnd::field("level", &M::level),
        fnd::field("platform", &M::platform), fnd::field("status", &M::status),
        fnd::field("type", &M::type),         fnd::field("usercode", &M::usercode),
    };
    return map;
}
