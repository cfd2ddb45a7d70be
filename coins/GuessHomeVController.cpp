/*
 * Loads the guess page, shows it in a guess view and opens the screens its buttons lead to. Each
 * load goes through requestBrankData, which empties the screen and asks the service, and
 * showGuessData, which builds a new view or a failure notice with a retry. Bets go on to
 * placeGuessBet, and button codes to guessViewButtonEvent. Callbacks hold the controller weakly,
 * so an answer that comes after the screen is gone does nothing.
 */
#include "coins/GuessHomeVController.h"

#include "account/UserLoginViewController.h"
#include "coins/CoinUserInfo.h"
#include "coins/GuessBetPlacement.h"
#include "coins/NeiyeGuessView.h"
#include "coins/UserGuessViewController.h"
#include "core/Common.h"
#include "core/QVAppDomainManager.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/Url.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controller/NavigationController.h"
#include "ui/AppEmptyDataSet.h"
#include "ui/ToastExtensions.h"
#include "web/SubWebViewController.h"

void GuessHomeVController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("竞猜");
    titleUMeng = "竞猜";
    setStatisName("去投注");
    const std::weak_ptr<GuessHomeVController> weakSelf = sharedAs<GuessHomeVController>();
    // The first load is put off by kLoadDelay; if the controller is gone by then, no request is
    // sent.
    fnd::RunLoop::main().postAfter(kLoadDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->requestBrankData();
    });
}

void GuessHomeVController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Leaving while a request is pending would otherwise keep the waiting overlay until the answer
    // comes.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void GuessHomeVController::requestBrankData() {
    // Clears the former guess view or failure notice, so that a reload does not stack a second one
    // on top. The loop walks a copy because removing a child changes the parent's list.
    for (const auto& child : std::vector<std::shared_ptr<ui::View>>(view()->subviews())) child->removeFromSuperview();
    guessView.reset();
    Common::showWaitingOnViewControl(sharedAs<ui::ViewController>());
    const std::weak_ptr<GuessHomeVController> weakSelf = sharedAs<GuessHomeVController>();
    RequsetManager::requestFeedBackBlock(
        [weakSelf](const RequestResultPtr& result) {
            if (const auto self = weakSelf.lock()) self->showGuessData(result && result->data ? *result->data : fnd::Json());
        },
        QVAppDomainManager::domainGuess() + "/guess/?format=json");
}

void GuessHomeVController::showGuessData(const fnd::Json& data) {
    // Hidden before the data is checked, so a failure takes the overlay away as well.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
    if (!data.is_object()) {
        // Not a blank screen: the user sees the failure and can try again.
        const std::weak_ptr<GuessHomeVController> weakSelf = sharedAs<GuessHomeVController>();
        addErrorDataSetWithTapBlock(*view(), [weakSelf] {
            if (const auto self = weakSelf.lock()) self->requestBrankData();
        });
        return;
    }
    const gfx::Size size = view()->bounds().size;
    guessView = NeiyeGuessView::create({0, 0, size.width, size.height});
    guessView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    const std::weak_ptr<GuessHomeVController> weakSelf = sharedAs<GuessHomeVController>();
    guessView->setGuessBtnEvent([weakSelf](int tag) {
        if (const auto self = weakSelf.lock()) self->guessViewButtonEvent(tag);
    });
    // The bet callback is handed to the view itself, so holding the view strongly in it could make
    // the view keep itself alive.
    const std::weak_ptr<NeiyeGuessView> weakView = guessView;
    guessView->creatViewWithDicData(
        data, true,
        [weakSelf, weakView](const std::shared_ptr<CoinUserInfo>& userInfo, const std::shared_ptr<GuessItem>& item,
                             const std::shared_ptr<GuessElement>& element) {
            const auto self = weakSelf.lock();
            // The view is locked only when a bet is made; if a reload has replaced it,
            // placeGuessBet gets null and has no view to update.
            if (self) placeGuessBet(*self, userInfo, item, element, weakView.lock());
        });
    guessView->setScrollsToTop(true);
    if (hiddenNavBtn) guessView->hiddenGuessRankBtn();
    view()->addSubview(guessView);
}

// Joins the referrer and this screen's own name for the next screen. Only one trailing hyphen is
// cut: "a-" with the name "去投注" gives "a去投注", and with no referrer the name stands alone.
std::string GuessHomeVController::nextReferer() const {
    // The referrer as it was set: the base hands it out with its hyphen.
    std::string referer = statisReferer();
    if (!referer.empty() && referer.back() == '-') referer.pop_back();
    return referer + statisName().value_or("");
}

void GuessHomeVController::push(const std::shared_ptr<ui::ViewController>& next) {
    // Without a navigation controller the new screen is simply dropped.
    if (const auto navigation = navigationController()) navigation->pushViewController(next, true);
}

// Maps the code of a pressed button to a screen; a code that matches no branch is ignored.
void GuessHomeVController::guessViewButtonEvent(int tag) {
    if (tag == NeiyeGuessView::kLoginCode) {
        showToast("请使用QQ或者微博登录才能参加竞猜");
        auto login = ui::ViewController::create<UserLoginViewController>();
        login->setTitle("登录");
        // As the login's delegate this controller gets userNameLoginFinish, which loads the page
        // anew for the user who signed in.
        login->setDelegateLogin(std::static_pointer_cast<UserNameChangeDelegate>(sharedAs<GuessHomeVController>()));
        login->setBarExit(true);
        push(login);
    } else if (tag == NeiyeGuessView::kRuleCode) {
        const auto url = fnd::Url::parse(QVAppDomainManager::domainGuess() + "/guess/rule.html");
        if (!url) return;
        auto rules = ui::ViewController::create<SubWebViewController>();
        rules->setIsComeformLuntang(true);
        rules->setWebViewUrl(*url);
        push(rules);
    } else if (tag == NeiyeGuessView::kMyGuessCode) {
        auto mine = ui::ViewController::create<UserGuessViewController>();
        mine->hiddenNavBtn = true;
        mine->barExit = true;
        mine->setStatisReferer(nextReferer());
        push(mine);
    } else if (tag == NeiyeGuessView::kBillboardCode) {
        // Created by its registered name, so the result may be null or of another type. The
        // referrer is set only on a BaseViewController, while whatever was created is pushed.
        auto board = ui::ControllerRegistry::shared().create("GuessBillboardViewController");
        if (const auto base = std::dynamic_pointer_cast<BaseViewController>(board)) base->setStatisReferer(nextReferer());
        if (board) push(board);
    }
}

// Rebuilds the whole view from a fresh request rather than patching the one shown before the
// login.
void GuessHomeVController::userNameLoginFinish() { requestBrankData(); }
