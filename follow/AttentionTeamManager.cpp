#include "follow/AttentionTeamManager.h"

#include "core/BundleInfo.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "core/StripNulls.h"
#include "follow/TeamItem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/kits/PushService.h"

#include <mutex>

namespace {

std::mutex attentionMutex;
std::unique_ptr<AttentionTeamManager> attentionShared;

std::string entryText(const fnd::Json& entry, const char* key) {
    const auto found = entry.find(key);
    return found == entry.end() ? "" : stripNullWithString(*found);
}

std::shared_ptr<TeamItem> followedItem(const fnd::Json& entry) {
    auto item = std::make_shared<TeamItem>();
    item->infoName = entryText(entry, "teamname");
    item->infoBallType = fnd::textLongLongValue(entryText(entry, "teamtypename"));
    item->infoKey = entryText(entry, "teamkey");
    item->infoSelectState = true;
    return item;
}

}  // namespace

AttentionTeamManager& AttentionTeamManager::sharedManager() {
    const std::lock_guard lock(attentionMutex);
    if (!attentionShared) attentionShared = std::make_unique<AttentionTeamManager>();
    return *attentionShared;
}

void AttentionTeamManager::resetForTesting() {
    const std::lock_guard lock(attentionMutex);
    attentionShared.reset();
}

std::vector<std::shared_ptr<TeamItem>> AttentionTeamManager::getUserCustomFocusItems() const {
    std::vector<std::shared_ptr<TeamItem>> items;
    const auto file = Common::plistReadDicFormFile(kFileName);
    if (!file || !file->is_object()) return items;
    const auto list = file->find(kTeamKey);
    if (list == file->end() || !list->is_array()) return items;
    for (const auto& entry : *list) {
        if (entry.is_object()) items.push_back(followedItem(entry));
    }
    return items;
}

void AttentionTeamManager::pushAPServiceUpdate() const {
    auto tags = KRTOnlyCara::sharedInstance().checkoutOnlyCaraPushLabels();
    tags.insert(teamHotLabels.begin(), teamHotLabels.end());
    tags.insert(fnd::stringWithFormat("iOS%@", appShortVersion()));
    const auto& defaults = fnd::UserDefaults::standard();
    if (defaults.boolForKey("com.quorvex.mall.isVisit")) tags.insert("商城访问");
    if (defaults.boolForKey("com.quorvex.mall.isBuy")) tags.insert("商城购买");
    auto& push = kit::PushService::shared();
    push.setTagsAndAlias(tags, push.registrationID(),
                         [](int resultCode, const std::set<std::string>& set, const std::string&) {
                             fnd::log(fnd::stringWithFormat("push tags set: result %d, %ld tags", resultCode,
                                                            static_cast<long>(set.size())));
                         });
}
