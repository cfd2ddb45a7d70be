// Guessing and tipping on the inside page.
#include "match/QVDetailViewController.h"

#include "core/Common.h"

void QVDetailViewController::actionRewardAction() {
    // Opens the tipping panel; built with guessing and tipping.
}

void QVDetailViewController::requestGuessData() {
    // Requests the page's guess list; built with guessing and tipping. Until then the request
    // ends as one without guesses: the page's loading overlay goes.
    Common::hideWaitingOnViewControl(sharedAs<ui::ViewController>());
}

void QVDetailViewController::clickGuessItemEventWithUserInfo(const fnd::Json& /*userInfo*/,
                                                             const std::shared_ptr<GuessItem>& /*item*/,
                                                             const std::shared_ptr<GuessElement>& /*element*/) {
    // Places a guess on the option; built with guessing and tipping.
}

void QVDetailViewController::pushToGuessRuleViewController() {
    // Opens the guess rules page; built with guessing and tipping.
}
