/*
 * Posts a contact report to the feedback service and opens the chat screen once the reply is
 * accepted. Both public entry points end in report() and differ in the category sent and in
 * whether the chat is given it. The chat screen judges its own replies with replyAccepted() as
 * well.
 */
#include "account/QVFeedbackPushObject.h"

#include "account/QVFeedbackChatViewController.h"
#include "account/RequsetManagerFeedback.h"
#include "core/BundleInfo.h"
#include "net/QVAccount.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/kits/PushService.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controller/NavigationController.h"
#include "ui/BaseScreenLinks.h"
#include "ui/ToastExtensions.h"

fnd::Json QVFeedbackPushObject::contactReport(const std::string& qq, const std::string& wechat,
                                              const std::string* pushId) {
    fnd::Json report{{"qq_account", qq},
                     {"wechat_account", wechat},
                     {"uuid", QVAccount::sharedInstance().udid()},
                     {"type", "2"},
                     {"sysver", ui::Device::currentDevice().systemVersion()},
                     {"appname", "quorvex"},
                     {"appver", appShortVersion()}};
    // A null pointer leaves the key out altogether, while an empty string is still sent as an
    // empty value.
    if (pushId) report["pushid"] = *pushId;
    return report;
}

bool QVFeedbackPushObject::replyAccepted(const fnd::Json& reply) {
    if (!reply.is_object()) return false;
    const auto status = reply.find("status");
    // A reply without a status counts as refused.
    return status != reply.end() && fnd::jsonBoolSkippingSignAndZeros(*status);
}

void QVFeedbackPushObject::performPushAfterRequestWithViewController(
    const std::shared_ptr<ui::ViewController>& controller) {
    report(controller, "0", false);
}

void QVFeedbackPushObject::performPushAfterRequestWithViewController(
    const std::shared_ptr<ui::ViewController>& controller, const std::string& category) {
    report(controller, category, true);
}

void QVFeedbackPushObject::report(const std::shared_ptr<ui::ViewController>& controller, const std::string& category,
                                  bool givesCategory) {
    // No registration yet: the report still goes out, with an empty push id.
    const std::string pushId = kit::PushService::shared().registrationID().value_or("");
    // The pending request does not keep the opening screen alive.
    const std::weak_ptr<ui::ViewController> weak = controller;
    RequsetManagerFeedback::postFeedbackUserInfoWithParams(
        contactReport("000", "", &pushId), category, [weak, category, givesCategory](const RequestResultPtr& result) {
            // A missing or malformed reply ends silently; only a readable refusal shows the toast
            // below.
            if (!result || !result->data || !result->data->is_object()) return;
            if (!replyAccepted(*result->data)) {
                showToast("请求失败，请检查网络重试");
                return;
            }
            const auto opener = weak.lock();
            auto navigation = opener ? opener->navigationController() : nullptr;
            // If the opener is gone or sits in no navigation stack, the chat goes onto the root
            // one; with neither, nothing opens.
            if (!navigation) navigation = BaseScreenLinks::rootNAVC();
            if (!navigation) return;
            auto chat = ui::ViewController::create<QVFeedbackChatViewController>();
            chat->barExit = true;
            if (givesCategory) chat->setCategory(category);
            navigation->pushViewController(chat, true);
        });
}
