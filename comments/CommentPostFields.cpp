/*
 * Turns one comment post into the JSON fields for sending, filling in account, device and app
 * values at call time. The signature comes from commentPostKey, used only when no outside login
 * supplies an open id.
 */
#include "comments/CommentPostFields.h"

#include "account/QVLoginOpenID.h"
#include "core/BundleInfo.h"
#include "core/DeviceTypeManager.h"
#include "core/StripNulls.h"
#include "net/QVAccount.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/app/Device.h"

std::string commentPostKey(std::int64_t t) {
    // The digits and the salt are joined with no separator, so t = 5 hashes "5" directly followed
    // by the salt.
    return fnd::md5Hex(std::to_string(t) + ServiceKeys::value("commentPostSalt"));
}

fnd::Json commentPostFields(const CommentPost& post) {
    const auto& account = QVAccount::sharedInstance();
    const std::string openId = QVLoginOpenID().value_or("");
    fnd::Json fields = fnd::Json::object();
    fields["content"] = post.content;
    fields["file"] = stripNullWithString(fnd::Json(post.file));
    fields["udid"] = account.udid();
    fields["username"] = account.userName().value_or("");
    fields["device"] = fnd::stringWithFormat("ios-%@", DeviceTypeManager::getDevicePlatform());
    fields["userinfo"] = "来自IOS苹果客户端";
    fields["sysver"] = ui::Device::currentDevice().systemVersion();
    fields["appver"] = appShortVersion();
    fields["openid"] = openId;
    fields["parentid"] = post.parentId;
    // Signs the same post.t that goes out as "t"; reading the clock again here would make the two
    // disagree.
    fields["key"] = openId.empty() ? commentPostKey(post.t) : std::string();
    fields["t"] = post.t;
    fields["room_id"] = post.roomId;
    return fields;
}
