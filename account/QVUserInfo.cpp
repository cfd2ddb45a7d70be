/*
 * Converts the member record to and from JSON, with one table pairing the key names with the
 * fields. Server replies and archives are read by the same function, so both depend on the same
 * keys.
 */
#include "account/QVUserInfo.h"

#include "platform/foundation/json/JsonReading.h"

// Wraps the text in a JSON value so that the shared boolean reader can judge it.
bool QVUserInfo::isAuthenticated() const { return fnd::jsonBoolSkippingSignAndZeros(fnd::Json(isauth)); }

const fnd::ModelMap<QVUserInfo>& QVUserInfo::map() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A new field needs an entry here to be read and archived; renaming a key makes
    // older archives lose that value.
    static const fnd::ModelMap<QVUserInfo> map{
        fnd::field("uid", &QVUserInfo::uid),
        fnd::field("userid", &QVUserInfo::userid),
        fnd::field("username", &QVUserInfo::username),
        fnd::field("logo", &QVUserInfo::logo),
        fnd::field("platform", &QVUserInfo::platform),
        fnd::field("regtime", &QVUserInfo::regtime),
        fnd::field("lasttime", &QVUserInfo::lasttime),
        fnd::field("follownum", &QVUserInfo::follownum),
        fnd::field("fansnum", &QVUserInfo::fansnum),
        fnd::field("fansincre", &QVUserInfo::fansincre),
        fnd::field("isfollow", &QVUserInfo::isfollow),
        fnd::field("isauth", &QVUserInfo::isauth),
        fnd::field("authinfo", &QVUserInfo::authinfo),
        fnd::field("authop", &QVUserInfo::authop),
        fnd::field("authtime", &QVUserInfo::authtime),
        fnd::field("gender", &QVUserInfo::gender),
        fnd::field("city", &QVUserInfo::city),
        fnd::field("birthday", &QVUserInfo::birthday),
        fnd::field("phone", &QVUserInfo::phone),
        fnd::field("change", &QVUserInfo::change),
        fnd::field("title", &QVUserInfo::title),
        fnd::field("appName", &QVUserInfo::appName),
    };
    return map;
}

std::shared_ptr<QVUserInfo> QVUserInfo::fromDictionary(const fnd::Json& dictionary) {
    auto record = fnd::modelFromJson<QVUserInfo>(dictionary);
    // The record is moved into shared ownership; a failed reading gives nullptr, which callers
    // must check.
    return record ? std::make_shared<QVUserInfo>(std::move(*record)) : nullptr;
}

fnd::Json QVUserInfo::encode() const { return fnd::modelToJson(*this); }

std::shared_ptr<QVUserInfo> QVUserInfo::decode(const fnd::Json& dictionary) { return fromDictionary(dictionary); }
