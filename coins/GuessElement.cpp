#include "coins/GuessElement.h"

#include "core/Common.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/date/Date.h"

namespace {

std::string guessText(const fnd::Json& dic, const char* key) { return stripNullWithString(dic.value(key, fnd::Json())); }

}  // namespace

void GuessItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    itemID = guessText(dic, "id");
    itemGuessID = guessText(dic, "guess_id");
    itemOptName = guessText(dic, "optName");
    itemOdds = guessText(dic, "odds");
}

void GuessElement::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    elementID = guessText(dic, "id");
    elementTitle = guessText(dic, "title");
    elementDescription = guessText(dic, "description");
    elementStatus = guessText(dic, "status");
    elementTerminaltime = guessText(dic, "terminaltime");
    elementMingold = guessText(dic, "mingold");
    elementMaxgold = guessText(dic, "maxgold");
    elementAnswerID = guessText(dic, "answer_id");
    const auto deadline = Common::getDateFromString(elementTerminaltime);
    elementIsCutOff = deadline && fnd::Date::now().secondsSince1970() >= deadline->secondsSince1970();
    elementEnable = elementStatus == "normal" && !elementIsCutOff;
    const auto items = dic.find("items");
    if (items == dic.end() || !items->is_array()) return;
    for (const auto& itemDic : *items) {
        if (!itemDic.is_object()) continue;
        auto item = BaseObject::create<GuessItem>(itemDic);
        item->itemEnable = elementEnable;
        item->itemIsAnswer = !elementAnswerID.empty() && item->itemID == elementAnswerID;
        elementItems.push_back(std::move(item));
    }
}
