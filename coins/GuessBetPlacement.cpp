/*
 * Takes a bet from the stake pop-up to the guess service and back into the guess view.
 * placeGuessBet opens the pop-up, whose callback hands the chosen option and the amount to
 * sendBet. That posts the form, and its answer handler updates the view and shows a toast.
 */
#include "coins/GuessBetPlacement.h"

#include "coins/CoinUserInfo.h"
#include "coins/GuessElement.h"
#include "coins/NeiyeGuessView.h"
#include "coins/PopGuessInputV.h"
#include "core/AppConfig.h"
#include "core/QVAppDomainManager.h"
#include "core/StripNulls.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/controller/NavigationController.h"
#include "ui/ToastExtensions.h"

namespace {

void sendBet(const std::shared_ptr<GuessItem>& item, const std::string& amount,
             const std::shared_ptr<NeiyeGuessView>& guessView) {
    if (!item) return;
    const std::string url = fnd::stringWithFormat("%@/guess/ajax/guessOrderSave.%@", QVAppDomainManager::domainGuess(),
                                                  AppConfig::sharedManager().urlPhp);
    const fnd::Json form = {{"act", "add"}, {"answer_id", item->itemID}, {"guess_id", item->itemGuessID}, {"credit", amount}};
    // Copied so that the answer handler can name the topic without keeping the option.
    const std::string guessID = item->itemGuessID;
    RequsetManager::requestPostFeedBackBlock(
        [guessView, guessID](const RequestResultPtr& result) {
            // A missing result or missing data becomes a null value, which the dictionary check
            // below turns into the failure toast.
            const fnd::Json answer = result && result->data ? *result->data : fnd::Json();
            if (!answer.is_object()) {
                showToast("请求失败");
                return;
            }
            // The handler holds the view until the answer is in; with no view the bet is still
            // sent and only the toast appears.
            if (guessView) guessView->updateGuessVWithDicData(answer.value("data", fnd::Json()), guessID);
            showToast(stripNullWithString(answer.value("info", fnd::Json())));
        },
        url, form);
}

}  // namespace

void placeGuessBet(ui::ViewController& owner, const std::shared_ptr<CoinUserInfo>& userInfo,
                   const std::shared_ptr<GuessItem>& item, const std::shared_ptr<GuessElement>& element,
                   const std::shared_ptr<NeiyeGuessView>& guessView) {
    if (!item || !element) return;
    // Without a user line or a balance the title asks for the amount alone.
    const std::string gold = userInfo ? userInfo->infoGold : "";
    const std::string title = gold.empty() ? "请输入金币数量" : fnd::stringWithFormat("请输入金币数量(当前可用金币%@)", gold);
    const auto navigation = owner.navigationController();
    // An owner outside a navigation stack hosts the pop-up in its own view.
    const auto host = navigation ? navigation->view() : owner.view();
    PopGuessInputV::popGuessHeadTitle(title, element, item, host,
                                      [guessView](const std::shared_ptr<GuessItem>& chosen, const std::string& amount) {
                                          sendBet(chosen, amount, guessView);
                                      });
}
