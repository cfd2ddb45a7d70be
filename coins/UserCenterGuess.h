#pragma once

#include "core/BaseObject.h"

#include <string>

// One bet of the signed-in user's, with its outcome once the topic is settled.
class UserCenterGuess : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string infoID;
    std::string infoGuessID;
    std::string infoGuessTitle;
    std::string infoAnswerID;
    std::string infoOptionTitle;
    // Odds at the time of the bet.
    std::string infoOdds;
    // Coins staked.
    std::string infoBetCredit;
    // Name of the winning option.
    std::string infoRealanswer;
    // "paid" (not settled), "checkout" (won), "drop" (voided, stake returned), else lost.
    std::string infoStatus;
    std::string infoPlatform;
    std::string infoCreatTime;
};
