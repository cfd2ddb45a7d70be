#pragma once

#include "core/BaseObject.h"

#include <memory>
#include <string>
#include <vector>

// One option of a guess question.
class GuessItem : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string itemID;
    // The question the option belongs to.
    std::string itemGuessID;
    std::string itemOptName;
    std::string itemOdds;
    // Bets can be placed on this option (its question is open).
    bool itemEnable = false;
    // This option is the settled answer.
    bool itemIsAnswer = false;
};

// One guess question, as the guessing pages and the text-live rows read it. Values are kept as
// text (a number as its decimal text, a missing or null value as "").
class GuessElement : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string elementID;
    std::string elementTitle;
    std::string elementDescription;
    // "normal", "stop", "drop", "opened" or "re_opened".
    std::string elementStatus;
    std::string elementTerminaltime;
    // The smallest and largest stake, whole coins in text.
    std::string elementMingold;
    std::string elementMaxgold;
    std::string elementAnswerID;
    // The betting time is over: now is not earlier than the deadline.
    bool elementIsCutOff = false;
    // Bets can be placed: status "normal" and not cut off.
    bool elementEnable = false;
    std::vector<std::shared_ptr<GuessItem>> elementItems;
};
