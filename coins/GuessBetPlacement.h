#pragma once

#include <memory>

class CoinUserInfo;
class GuessElement;
class GuessItem;
class NeiyeGuessView;
namespace ui {
class ViewController;
}  // namespace ui

// The bet on a chosen option, as every owner of a guess view runs it: asks the stake with the
// pop-up over the owner's navigation view (its title telling the balance when the user line
// has one), posts the bet to the guess service, applies the answer's "data" to the guess view
// and shows the answer's "info". A failed request or an answer that is not a dictionary shows
// "请求失败": the user must not take it for a bet placed.
void placeGuessBet(ui::ViewController& owner, const std::shared_ptr<CoinUserInfo>& userInfo,
                   const std::shared_ptr<GuessItem>& item, const std::shared_ptr<GuessElement>& element,
                   const std::shared_ptr<NeiyeGuessView>& guessView);
