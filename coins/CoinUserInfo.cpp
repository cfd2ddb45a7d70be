/*
 * Reads the user line from a JSON dictionary as text; a missing or null name leaves it signed out.
 */
#include "coins/CoinUserInfo.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

void CoinUserInfo::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    infoName = stripNullWithString(dic.value("username", fnd::Json()));
    infoGold = stripNullWithString(dic.value("gold", fnd::Json()));
    infoIcon = stripNullWithString(dic.value("figureurl", fnd::Json()));
    infoIsLogin = !infoName.empty();
}
