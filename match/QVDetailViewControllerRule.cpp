// The live signals' link rule of the inside page: its request, its reply and its application.
#include "match/QVDetailViewController.h"

#include "core/AppConfig.h"
#include "core/BundleInfo.h"
#include "match/NeiyeRule.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Semaphore.h"
#include "platform/foundation/format/StringWithFormat.h"

void QVDetailViewController::requestNeiyePinDaoRuleAndCreatDic(const fnd::Json& dic) {
    // The live page does not wait for the rule: its signal view is built first.
    creatSingleInView(scrollSignalV, dic, false);
    ruleSemaphore = std::make_shared<fnd::Semaphore>(0);
    const auto& config = AppConfig::sharedManager();
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // The request layer builds and sends the form off the main thread and answers on it.
    RequsetManager::requestPostFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            if (const auto self = weakSelf.lock()) self->handlePinDaoRuleReply(result);
        },
        fnd::stringWithFormat("%@/pindao/getRuleIOS.%@", config.urlDomain(), config.urlPhp), pinDaoRuleParameters());
}

fnd::Json QVDetailViewController::pinDaoRuleParameters() const {
    // Raw values: the request layer form-encodes each of them.
    return {{"dev", "ios"},
            {"labels", getChannelLabel()},
            {"neiyeurl", neiyeUrl},
            {"version", _appVersion()},
            {"channel", "appstore"}};
}

void QVDetailViewController::handlePinDaoRuleReply(const std::shared_ptr<RequestResultObj>& result) {
    // A page left for good has dropped its semaphore: the reply changes nothing then.
    if (!ruleSemaphore) return;
    if (result && result->flag == 1) ruleInfo = BaseObject::create<NeiyeRule>(result->data.value_or(fnd::Json()));
    // Stored before the signal, so that a waiting channel button finds it.
    ruleSemaphore->signal();
}

void QVDetailViewController::dealWithRuleForLinkArray(fnd::Json& list) const {
    if (ruleInfo) ruleInfo->dealWithRuleForLinkArray(list);
}
