/*
 * Turns the guess service's JSON into topics and their options. A topic first reads its own texts,
 * then works out whether betting is open, and last builds its options, which take their share and
 * flags from it. Both types leave their fields untouched when given anything but a dictionary.
 */
#include "coins/GuessElement.h"

#include "core/Common.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/format/TextValue.h"

namespace {

std::string guessText(const fnd::Json& dic, const char* key) { return stripNullWithString(dic.value(key, fnd::Json())); }

// Past the deadline, or the deadline cannot be read.
bool isCutOff(const std::string& terminaltime) {
    const auto deadline = Common::getDateFromString(terminaltime);
    // The deadline second itself already counts as over.
    return !deadline || fnd::Date::now().secondsSince1970() >= deadline->secondsSince1970();
}

}  // namespace

void GuessItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    itemID = guessText(dic, "id");
    itemGuessID = guessText(dic, "guess_id");
    itemOptName = guessText(dic, "optName");
    itemOptNum = guessText(dic, "optNum");
    itemOdds = guessText(dic, "odds");
    itemGold = guessText(dic, "gold");
    itemCreater = guessText(dic, "creater");
    itemCreattime = guessText(dic, "createtime");
}

void GuessElement::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    elementID = guessText(dic, "id");
    elementTitle = guessText(dic, "title");
    elementDescription = guessText(dic, "description");
    elementType = guessText(dic, "type");
    elementFilename = guessText(dic, "filename");
    elementMingold = guessText(dic, "mingold");
    elementMaxgold = guessText(dic, "maxgold");
    elementStatus = guessText(dic, "status");
    elementTerminaltime = guessText(dic, "terminaltime");
    elementAnswerID = guessText(dic, "answer_id");
    elementGold = guessText(dic, "gold");
    elementNum = guessText(dic, "num");
    elementGOrder = guessText(dic, "g_order");
    elementCreater = guessText(dic, "creater");
    elementCreatetime = guessText(dic, "createtime");
    elementUpdater = guessText(dic, "updater");
    elementUpdatetime = guessText(dic, "updatetime");
    elementVerifier = guessText(dic, "verifier");
    // The order from here on matters: enable needs the cut-off flag and the status, and the
    // options copy enable and compare with the answer id, so all of these must be set before the
    // items are built.
    elementIsCutOff = isCutOff(elementTerminaltime);
    elementEnable = !elementIsCutOff && elementStatus == "normal";
    elementItems = getGuessItemsWithArr(dic.value("items", fnd::Json()), elementGold);
}

std::vector<std::shared_ptr<GuessItem>> GuessElement::getGuessItemsWithArr(const fnd::Json& items,
                                                                           const std::string& totalGold) const {
    std::vector<std::shared_ptr<GuessItem>> options;
    if (!items.is_array()) return options;
    const float total = fnd::textFloatValue(totalGold);
    for (const auto& itemDic : items) {
        if (!itemDic.is_object()) continue;
        auto item = BaseObject::create<GuessItem>(itemDic);
        // Single precision, as the shares have always been computed.
        item->itemPercent = total == 0 ? 0.0f : fnd::textFloatValue(item->itemGold) / total;
        item->itemEnable = elementEnable;
        // While the topic has no answer id, an option whose own id is missing would otherwise
        // match it, both being empty.
        item->itemIsAnswer = !elementAnswerID.empty() && item->itemID == elementAnswerID;
        options.push_back(std::move(item));
    }
    return options;
}
