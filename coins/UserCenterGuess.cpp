/*
 * Copies one bet from a reply dictionary into text fields, passing each value through
 * stripNullWithString; a missing key goes in as null.
 */
#include "coins/UserCenterGuess.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

void UserCenterGuess::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    // Anything but a dictionary leaves the fields declared here as they were.
    if (!dic.is_object()) return;
    const auto text = [&dic](const char* key) { return stripNullWithString(dic.value(key, fnd::Json())); };
    infoID = text("id");
    infoGuessID = text("guess_id");
    infoGuessTitle = text("guess_title");
    infoAnswerID = text("answer_id");
    infoOptionTitle = text("option_title");
    infoOdds = text("odds");
    infoBetCredit = text("bet_credit");
    infoRealanswer = text("real_answer");
    infoStatus = text("status");
    infoPlatform = text("platform");
    infoCreatTime = text("createtime");
}
