#pragma once

#include "account/AuthQQDelegate.h"
#include "platform/foundation/JsonFwd.h"
#include "ui/BaseViewController.h"

#include <memory>

class NeiyeGuessView;

// The stand-alone guessing screen "竞猜": the guess service's user line and topics in a guess
// view filling the screen, betting from it, and the login prompt, rules, own bets and
// leaderboard behind its controls. It loads once after it is made and again after a login
// started from its own prompt; an unreadable answer leaves the error overlay, a tap retries.
class GuessHomeVController : public BaseViewController, public UserNameChangeDelegate {
public:
    static constexpr double kLoadDelay = 0.3;

    std::string className() const override { return "GuessHomeVController"; }
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void requestBrankData();
    // The guess reply (null for a failed request).
    void showGuessData(const fnd::Json& data);
    // The guess view's controls: 1 login, 2 rules, 4 own bets, 8 leaderboard.
    void guessViewButtonEvent(int tag);

    void userNameLoginFinish() override;
    void userNameLoginOut() override {}

    // Hides the guess view's "竞猜排行" and "我的竞猜" after each build.
    bool hiddenNavBtn = false;
    std::shared_ptr<NeiyeGuessView> guessView;

protected:
    GuessHomeVController() = default;
    friend class ui::ViewController;

private:
    // The referrer handed to the screens opened from here: this screen's referrer and name.
    std::string nextReferer() const;
    void push(const std::shared_ptr<ui::ViewController>& next);
};
