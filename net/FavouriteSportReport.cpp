/*
 * Turns the stored favourite-sport choice into a signed address, hands it to the request layer and
 * toasts a text "info" from the answer.
 */
#include "net/FavouriteSportReport.h"

#include "core/Common.h"
#include "core/HostTable.h"
#include "core/KRTOnlyCara.h"
#include "core/TextDigests.h"
#include "net/QVAccount.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/hud/Toast.h"

namespace {

void showInfoOfAnswer(const RequestResultPtr& result) {
    if (!result || !result->data || !result->data->is_object()) return;
    const auto info = result->data->find("info");
    if (info != result->data->end() && info->is_string()) ui::Toast::showText(info->get<std::string>());
}

}  // namespace

void reportFavouriteSport() {
    // The selection goes out one higher than it is stored, so 0 is sent as care=1.
    const std::string care = std::to_string(KRTOnlyCara::sharedInstance().checkoutOnlyCaraSelected() + 1);
    const std::string time = Common::getTimeTamp();
    const std::string udid = QVAccount::sharedInstance().udid();
    // The digest covers udid, salt and time in that order. The address must carry this same time
    // string, as a second stamp could differ from the signed one.
    const std::string chk = md5(udid + ServiceKeys::value("favouriteSportSalt") + time);
    const std::string url = fnd::stringWithFormat("%@%@?chk=%@&time=%@&udid=%@&care=%@",
                                                  HostTable::shared().host("comment"), std::string("/care/"), chk,
                                                  time, udid, care);
    RequsetManager::requestFeedBackBlock(showInfoOfAnswer, url);
}
