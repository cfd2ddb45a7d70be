// Guessing and tipping on the inside page.
#include "match/QVDetailViewController.h"

#include "account/UserLoginViewController.h"
#include "coins/CoinUserInfo.h"
#include "coins/GuessBetPlacement.h"
#include "coins/GuessBillboardViewController.h"
#include "coins/GuessElement.h"
#include "coins/NeiyeGuessView.h"
#include "coins/QVAPIHelperReward.h"
#include "coins/QVPopRewardView.h"
#include "coins/QVRewardModel.h"
#include "coins/QVTopUpCenterViewController.h"
#include "coins/UserGuessViewController.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/QVAppDomainManager.h"
#include "core/StringExtensions.h"
#include "core/StripNulls.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/ModelMap.h"
#include "platform/foundation/net/Url.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controller/NavigationController.h"
#include "ui/ScreenInFront.h"
#include "ui/ToastExtensions.h"
#include "web/SubWebViewController.h"
#include "web/WebViewController.h"

#include <cmath>

namespace {

constexpr int kGuessBackground = 249;
// The width of 0 is a placeholder; showRewardPanel puts in the width of the page's view before
// creating the panel.
const gfx::Rect kRewardPanelFrame{0, 300, 0, 200};
// Compared with the "code" of a refused answer in showRewardPanel; a match opens the login page
// instead of showing a message.
constexpr std::int64_t kLoginNeededCode = 10000;

// Whole seconds, rounded down: 12.9 gives "12".
std::string nowSecondsText() {
    return std::to_string(static_cast<std::int64_t>(std::floor(fnd::Date::now().secondsSince1970())));
}

// Accepts true, a number other than zero, or the exact texts "true" and "1". A missing status,
// null or another text such as "yes" counts as refusal.
bool statusOf(const fnd::Json& answer) {
    const auto status = answer.find("status");
    if (status == answer.end()) return false;
    if (status->is_boolean()) return status->get<bool>();
    if (status->is_number()) return status->get<double>() != 0;
    if (status->is_string()) return status->get<std::string>() == "true" || status->get<std::string>() == "1";
    return false;
}

// The answer's "msg", or "服务器异常" when it has none.
std::string refusalText(const fnd::Json& answer) {
    // A missing msg and a null one both come out empty here and so take the general text.
    const std::string message = stripNullWithString(answer.value("msg", fnd::Json()));
    return message.empty() ? "服务器异常" : message;
}

// Hands the tipping service's answer to the page's handler while the page lives; a failed request
// arrives as null.
void answerOnPage(const fnd::Promise<fnd::Json>& promise, const std::weak_ptr<QVDetailViewController>& weakPage,
                  void (QVDetailViewController::*handler)(const fnd::Json&)) {
    // Success and failure end in the same handler, so a handler has to test is_object before it
    // reads fields. The page is held weakly and a reply after it has gone is dropped.
    promise.then(
        [weakPage, handler](const fnd::Json& answer) {
            if (const auto page = weakPage.lock()) ((*page).*handler)(answer);
        },
        [weakPage, handler](const fnd::Error&) {
            if (const auto page = weakPage.lock()) ((*page).*handler)(fnd::Json());
        });
}

}  // namespace

// ---- Guess ----

std::string QVDetailViewController::guessRuleURL() { return QVAppDomainManager::domainGuess() + "/guess/rule.html"; }

void QVDetailViewController::requestGuessData() {
    const auto controller = sharedAs<ui::ViewController>();
    // Without a guess address no reply will come to take the waiting sign away, so it is hidden
    // right here.
    if (!urlGuess || urlGuess->empty()) {
        Common::hideWaitingOnViewControl(controller);
        return;
    }
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    // The parameters are joined with "&", so urlGuess must already contain a query.
    const std::string url = *urlGuess + "&format=json&key=" + nowSecondsText();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const std::shared_ptr<RequestResultObj>& result) {
            // A failed request is passed on as null, which leaves the error message to
            // showGuessData.
            if (const auto self = weakSelf.lock()) self->showGuessData(result && result->data ? *result->data : fnd::Json());
        },
        url);
}

// Creates the guess view on first use and fills it again on later replies. The waiting sign is
// hidden on both the failure and the success path.
void QVDetailViewController::showGuessData(const fnd::Json& data) {
    const auto controller = sharedAs<ui::ViewController>();
    if (!data.is_object()) {
        showToast("请求失败");
        Common::hideWaitingOnViewControl(controller);
        return;
    }
    const std::weak_ptr<QVDetailViewController> weakSelf = sharedAs<QVDetailViewController>();
    if (!guessV) {
        const gfx::Size size = view()->bounds().size;
        const double tabBottom = switchBtn ? switchBtn->frame().origin.y + switchBtn->frame().size.height : 0;
        // The view gets the height left under the tab button. On a page 600 high with the button
        // at 64 and 40 high, that is 600 - 104 = 496. Without a button it gets the full height.
        guessV = NeiyeGuessView::create({0, 0, size.width, size.height - tabBottom});
        guessV->setBackgroundColor(gfx::Color::rgb255(kGuessBackground, kGuessBackground, kGuessBackground));
    }
    // The page owns guessV and guessV keeps these callbacks, so they hold the page weakly; a
    // strong pointer would form a cycle.
    guessV->setGuessBtnEvent([weakSelf](int code) {
        if (const auto self = weakSelf.lock()) self->guessViewButtonEvent(code);
    });
    guessV->creatViewWithDicData(data, [weakSelf](const std::shared_ptr<CoinUserInfo>& userInfo,
                                                 const std::shared_ptr<GuessItem>& item,
                                                 const std::shared_ptr<GuessElement>& element) {
        if (const auto self = weakSelf.lock()) self->clickGuessItemEventWithUserInfo(userInfo, item, element);
    });
    // Tabs and scroll views share their indexes. Without a button, or when the title is not found
    // within the array's range, the view is filled but not attached.
    const long index = switchBtn ? switchBtn->titleIndexInBtnV("竞猜") : -1;
    if (index >= 0 && static_cast<std::size_t>(index) < scrollVArr.size()) {
        if (const auto table = std::dynamic_pointer_cast<ui::TableView>(scrollVArr[static_cast<std::size_t>(index)])) {
            // On a refresh guessV may already be this table's header. Clearing it first makes the
            // next line a real change, so the table takes the header in again after its content
            // was rebuilt.
            table->setTableHeaderView(nullptr);
            table->setTableHeaderView(guessV);
        }
    }
    Common::hideWaitingOnViewControl(controller);
    endCurrentTableRefreshing();
    updateRefreshTime();
}

// Each known code but the rules prepares a page in next, and the shared end pushes it. The rules
// page pushes itself and returns early. An unknown code leaves next empty and opens nothing.
void QVDetailViewController::guessViewButtonEvent(int code) {
    const auto navigation = navigationController();
    if (!navigation) return;
    std::shared_ptr<ui::ViewController> next;
    if (code == NeiyeGuessView::kLoginCode) {
        showToast("请使用QQ或者微博登录才能参加竞猜");
        auto login = ui::ViewController::create<UserLoginViewController>();
        login->setTitle("登录");
        // The page makes itself the login's delegate here; the login opened from showRewardPanel
        // gets none.
        login->setDelegateLogin(sharedAs<QVDetailViewController>());
        login->setBarExit(true);
        next = login;
    } else if (code == NeiyeGuessView::kRuleCode) {
        pushToGuessRuleViewController();
        return;
    } else if (code == NeiyeGuessView::kMyGuessCode) {
        auto mine = ui::ViewController::create<UserGuessViewController>();
        mine->hiddenNavBtn = true;
        mine->barExit = true;
        mine->setStatisReferer("综合内页");
        next = mine;
    } else if (code == NeiyeGuessView::kBillboardCode) {
        // Created by its registered name, so the result can be null. The cast below then yields
        // null as well and the check before the push stops it.
        next = ui::ControllerRegistry::shared().create("GuessBillboardViewController");
        if (const auto board = std::dynamic_pointer_cast<BaseViewController>(next)) board->setStatisReferer("综合内页");
    }
    if (!next) return;
    // Raised before the push, so code that runs during the transition already sees it. The other
    // pushes in these methods keep the same order.
    isPushing = true;
    navigation->pushViewController(next, true);
}

void QVDetailViewController::pushToGuessRuleViewController() {
    const auto navigation = navigationController();
    const auto url = fnd::Url::parse(guessRuleURL());
    // An address that cannot be parsed opens nothing, and isPushing stays untouched.
    if (!navigation || !url) return;
    auto rules = ui::ViewController::create<SubWebViewController>();
    rules->setIsComeformLuntang(true);
    rules->setWebViewUrl(*url);
    isPushing = true;
    navigation->pushViewController(rules, true);
}

void QVDetailViewController::clickGuessItemEventWithUserInfo(const std::shared_ptr<CoinUserInfo>& userInfo,
                                                             const std::shared_ptr<GuessItem>& item,
                                                             const std::shared_ptr<GuessElement>& element) {
    placeGuessBet(*this, userInfo, item, element, guessV);
}

// ---- Tipping ----

void QVDetailViewController::actionRewardAction() {
    const auto controller = sharedAs<ui::ViewController>();
    Common::showWaitingOnViewControl(controller);
    answerOnPage(QVAPIHelperReward::fetchRewardShowDataWithMatchId(QVAPIHelper::sharedInstance(), matchID),
                 sharedAs<QVDetailViewController>(), &QVDetailViewController::showRewardPanel);
}

// Hides the waiting sign before anything else, because the checks that follow can return early.
// After that come the failed request, the refusal and last the panel.
void QVDetailViewController::showRewardPanel(const fnd::Json& answer) {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    // An answer that comes after the user went on to another screen opens nothing over it.
    if (!isOnTopAndVisible(*this)) return;
    if (!answer.is_object()) {
        showPageToast("请求失败");
        return;
    }
    if (!statusOf(answer)) {
        // Being logged out is reported as a refusal with its own code, so it has to be tested
        // before the general message. Without a navigation controller nothing is shown.
        if (answer.value("code", fnd::Json()) == fnd::Json(kLoginNeededCode)) {
            if (const auto navigation = navigationController()) {
                auto login = ui::ViewController::create<UserLoginViewController>();
                login->setBarExit(true);
                isPushing = true;
                navigation->pushViewController(login, true);
            }
            return;
        }
        showPageToast(refusalText(answer));
        return;
    }
    // Data that is missing or does not fit the model gives a default one, so the panel is still
    // shown.
    const auto model = fnd::modelFromJson<QVRewardModel>(answer.value("data", fnd::Json())).value_or(QVRewardModel{});
    // One panel is kept and gets the new model on every later opening; its size and delegate are
    // set just once.
    if (!popRewardView) {
        gfx::Rect frame = kRewardPanelFrame;
        frame.size.width = view()->bounds().size.width;
        popRewardView = QVPopRewardView::create(frame);
        // The flexible top margin keeps the panel's distance to the bottom edge when the page
        // changes height, and the flexible width follows the page's width.
        popRewardView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
        popRewardView->setDelegate(std::static_pointer_cast<QVPopRewardViewDelegate>(sharedAs<QVDetailViewController>()));
    }
    // The panel works out its own frame for the model and hands it back; the callback applies it,
    // replacing the starting frame.
    popRewardView->setRewardModel(model, [](QVPopRewardView& panel, const gfx::Rect& frame) { panel.setFrame(frame); });
    popRewardView->show();
}

// Every optional delegate call is accepted, so an operation added to the delegate needs a handler
// in this class.
bool QVDetailViewController::responds(QVPopRewardViewDelegate::Op /*op*/) const { return true; }

void QVDetailViewController::popRewardViewDidClickedButtonAtIndex(QVPopRewardView& panel, long index) {
    // Indexes below the number of amounts are amounts and need no action here. With four amounts,
    // 0 to 3 return and 4 opens the top-up page.
    if (index < static_cast<long>(panel.rewardModel().reward_list.size())) return;
    const auto navigation = navigationController();
    if (!navigation) return;
    isPushing = true;
    navigation->pushViewController(ui::ViewController::create<QVTopUpCenterViewController>(), true);
}

void QVDetailViewController::popRewardViewDidClickedRankButtonAction(QVPopRewardView& /*panel*/,
                                                                     const std::shared_ptr<ui::Button>& /*button*/) {
    const auto navigation = navigationController();
    if (!navigation) return;
    const auto& encourage = AppConfig::sharedManager().encourage;
    // A configuration that is not an object gives an empty address, since value() can be asked
    // only of an object. match_id is added as the first parameter, so rank_url must come without a
    // query.
    const std::string rankUrl = encourage.is_object() ? stripNullWithString(encourage.value("rank_url", fnd::Json())) : "";
    auto web = ui::ViewController::create<WebViewController>();
    web->data = fnd::stringWithFormat("%@?match_id=%@", rankUrl, stringByURLEncode(matchID));
    isPushing = true;
    navigation->pushViewController(web, true);
}

void QVDetailViewController::popRewardViewDidClickedRewardButtonActionWithSelectedIndex(QVPopRewardView& panel,
                                                                                      long index) {
    const auto& amounts = panel.rewardModel().reward_list;
    // Without an amount at the index there is nothing to tip.
    if (index < 0 || static_cast<std::size_t>(index) >= amounts.size()) return;
    // The sum and the product id are taken from the same entry, so the request cannot mix two
    // amounts. rewardSent receives the answer and hides the waiting sign.
    const QVRewardObject amount = amounts[static_cast<std::size_t>(index)];
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    answerOnPage(QVAPIHelperReward::fetchUserRewardWithMatchId(QVAPIHelper::sharedInstance(), matchID, amount.sum,
                                                               amount.product_id),
                 sharedAs<QVDetailViewController>(), &QVDetailViewController::rewardSent);
}

// The panel stays open after every outcome. A successful tip updates the remaining sum in it, and
// a failure or refusal just shows a message.
void QVDetailViewController::rewardSent(const fnd::Json& answer) {
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (!answer.is_object()) {
        showPageToast("打赏失败");
        return;
    }
    if (!statusOf(answer)) {
        showPageToast(refusalText(answer));
        return;
    }
    const fnd::Json data = answer.value("data", fnd::Json::object());
    // The default above covers a missing "data" but not one that is null or a list. Those become
    // an empty object here, so the reads below find no fields instead of failing.
    const fnd::Json payload = data.is_object() ? data : fnd::Json::object();
    // The success text is read from inside "data", whereas refusalText reads "msg" from the top
    // level of the answer.
    showPageToast(stripNullWithString(payload.value("msg", fnd::Json())));
    if (popRewardView) popRewardView->resetRemainSum(stripNullWithString(payload.value("remain_sum", fnd::Json())));
}
