#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/JsonFwd.h"

#include <memory>
#include <string>
#include <vector>

class GuessElement;

// One option of a guess topic, with its odds and the coins already staked on it.
class GuessItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string itemID;
    // The topic the option belongs to.
    std::string itemGuessID;
    std::string itemOptName;
    // Number of bets on the option.
    std::string itemOptNum;
    // A decimal in text; the expected win is stake times odds.
    std::string itemOdds;
    // Coins staked on the option.
    std::string itemGold;
    std::string itemCreater;
    std::string itemCreattime;
    // The option's share of the topic's coins, 0 to 1.
    float itemPercent = 0;
    // Bets can be placed on this option (a copy of its topic's flag).
    bool itemEnable = false;
    // This option is the settled answer.
    bool itemIsAnswer = false;
};

// One guess topic, as the guessing screens and the text-live rows read it. Values are kept as
// text (a number as its decimal text, a missing or null value as ""). Cut-off and enable are
// computed once, when the topic is built, and keep their values while it lives.
class GuessElement : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;
    // New options from an "items" array (non-dictionaries skipped), their share of `totalGold`
    // and their flags taken from this topic.
    std::vector<std::shared_ptr<GuessItem>> getGuessItemsWithArr(const fnd::Json& items,
                                                                 const std::string& totalGold) const;

    std::string elementID;
    std::string elementTitle;
    std::string elementDescription;
    std::string elementType;
    std::string elementFilename;
    // The smallest and largest stake, whole coins in text.
    std::string elementMingold;
    std::string elementMaxgold;
    // "normal", "stop", "drop", "opened" or "re_opened".
    std::string elementStatus;
    // "yyyy-MM-dd HH:mm:ss" (or "yyyy-MM-dd"), device time zone.
    std::string elementTerminaltime;
    std::string elementAnswerID;
    // Total coins staked on the topic; the base of the option shares.
    std::string elementGold;
    std::string elementNum;
    std::string elementGOrder;
    std::string elementCreater;
    std::string elementCreatetime;
    std::string elementUpdater;
    std::string elementUpdatetime;
    std::string elementVerifier;
    std::vector<std::shared_ptr<GuessItem>> elementItems;
    // The betting time is over: now is not earlier than the deadline (or it does not parse).
    bool elementIsCutOff = false;
    // Bets can be placed: status exactly "normal" and not cut off.
    bool elementEnable = false;
};
