#include "account/QVUserInfo.h"

const fnd::ModelMap<QVUserInfo>& QVUserInfo::map() {
    static const fnd::ModelMap<QVUserInfo> map{
        fnd::field("username", &QVUserInfo::username),
        fnd::field("phone", &QVUserInfo::phone),
        fnd::field("title", &QVUserInfo::title),
    };
    return map;
}

std::shared_ptr<QVUserInfo> QVUserInfo::fromDictionary(const fnd::Json& dictionary) {
    auto record = fnd::modelFromJson<QVUserInfo>(dictionary);
    return record ? std::make_shared<QVUserInfo>(std::move(*record)) : nullptr;
}

fnd::Json QVUserInfo::encode() const { return fnd::modelToJson(*this); }

std::shared_ptr<QVUserInfo> QVUserInfo::decode(const fnd::Json& dictionary) { return fromDictionary(dictionary); }
