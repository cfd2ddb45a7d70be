/*
 * Binds the reply-notice classes to their JSON keys, so that the model code can work on them field
 * by field. A notice holds its comment pair as a nested model with a table of its own. Both tables
 * are function-local statics: built on the first call, then shared by reference for the rest of
 * the run.
 */
#include "account/KRTNotice.h"

const fnd::ModelMap<KRTNoticeContent>& KRTNoticeContent::map() {
    static const fnd::ModelMap<KRTNoticeContent> map{
        fnd::field("c_id", &KRTNoticeContent::c_id),
        fnd::field("c_filename", &KRTNoticeContent::c_filename),
        fnd::field("c_uid", &KRTNoticeContent::c_uid),
        fnd::field("c_muid", &KRTNoticeContent::c_muid),
        fnd::field("c_username", &KRTNoticeContent::c_username),
        fnd::field("c_content", &KRTNoticeContent::c_content),
        fnd::field("p_id", &KRTNoticeContent::p_id),
        fnd::field("p_content", &KRTNoticeContent::p_content),
        fnd::field("floor", &KRTNoticeContent::floor),
    };
    return map;
}

const fnd::ModelMap<KRTNotice>& KRTNotice::map() {
    // "id" is the one key that differs from its member's name: it fills talkId.
    static const fnd::ModelMap<KRTNotice> map{
        fnd::field("id", &KRTNotice::talkId),
        fnd::field("level", &KRTNotice::level),
        fnd::field("usercode", &KRTNotice::usercode),
        fnd::field("platform", &KRTNotice::platform),
        fnd::field("status", &KRTNotice::status),
        fnd::field("type", &KRTNotice::type),
        fnd::field("createtime", &KRTNotice::createtime),
        fnd::field("content", &KRTNotice::content),
    };
    return map;
}
