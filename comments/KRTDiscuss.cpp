/*
 * Describes how a comment record is filled from JSON and how its text is read back. The map ties
 * each key to a member, and the content key goes through the setter and getter, so reading through
 * the map also yields trimmed text.
 */
#include "comments/KRTDiscuss.h"

#include "platform/foundation/text/StringFunctions.h"

// Trims on each call and leaves the stored text as it arrived.
std::string KRTDiscuss::content() const { return fnd::trimWhitespaceAndNewlines(content_); }

const fnd::ModelMap<KRTDiscuss>& KRTDiscuss::map() {
    using M = KRTDiscuss;
    // Built once, on the first call, and shared by later callers. Keys match their members except
    // "id", which fills discussid.
    static const fnd::ModelMap<M> map{
        fnd::property("content", &M::content, &M::setContent),
        fnd::field("username", &M::username),
        fnd::field("userid", &M::userid),
        fnd::field("m_uid", &M::m_uid),
        fnd::field("usercode", &M::usercode),
        fnd::field("userinfo", &M::userinfo),
        fnd::field("figureurl", &M::figureurl),
        fnd::field("u_verified", &M::u_verified),
        fnd::field("level", &M::level),
        fnd::field("createtime", &M::createtime),
        fnd::field("updatetime", &M::updatetime),
        fnd::field("device", &M::device),
        fnd::field("platform", &M::platform),
        fnd::field("appname", &M::appname),
        fnd::field("sysver", &M::sysver),
        fnd::field("appver", &M::appver),
        fnd::field("ip", &M::ip),
        fnd::field("status", &M::status),
        fnd::field("parentid", &M::parentid),
        fnd::field("report", &M::report),
        fnd::field("up", &M::up),
        fnd::field("down", &M::down),
        fnd::field("id", &M::discussid),
        fnd::field("filename", &M::filename),
        fnd::field("children", &M::children),
        fnd::field("order_id", &M::order_id),
        fnd::field("floor", &M::floor),
    };
    return map;
}
