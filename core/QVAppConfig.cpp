/*
 * Keeps one configuration dictionary for the process together with the service models read from
 * it. The mutex covers creating, fetching and resetting the shared instance.
 */
#include "core/QVAppConfig.h"

#include <mutex>

namespace {

std::mutex qvAppConfigMutex;
std::unique_ptr<QVAppConfig> qvAppConfigShared;

template <class M>
std::shared_ptr<M> modelOf(const fnd::Json& dictionary, const char* key) {
    if (!dictionary.is_object()) return nullptr;
    const auto entry = dictionary.find(key);
    if (entry == dictionary.end() || !entry->is_object()) return nullptr;
    auto model = fnd::modelFromJson<M>(*entry);
    return model ? std::make_shared<M>(std::move(*model)) : nullptr;
}

}  // namespace

QVAppConfig& QVAppConfig::sharedInstance() {
    const std::lock_guard lock(qvAppConfigMutex);
    if (!qvAppConfigShared) qvAppConfigShared = std::make_unique<QVAppConfig>();
    return *qvAppConfigShared;
}

// Destroys the instance, so a reference taken from sharedInstance must not be used after this.
void QVAppConfig::resetForTesting() {
    const std::lock_guard lock(qvAppConfigMutex);
    qvAppConfigShared.reset();
}

void QVAppConfig::setOriginalDict(const fnd::Json& originalDict) {
    originalDict_ = originalDict;
    // A missing entry assigns null, so no model of an earlier dictionary outlives the new one.
    bbs = modelOf<QVAppProjectModel>(originalDict, "bbs");
    encourage = modelOf<QVAppEncourageProjectModel>(originalDict, "encourage");
    mall = modelOf<QVAppProjectModel>(originalDict, "mall");
}
