/*
 * Reads one entry of the other-apps list from a dictionary and fills URL templates with data. The
 * two parts are independent: fillTemplate is static and touches no entry.
 */
#include "core/SchemeItem.h"

#include "core/StringExtensions.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

void SchemeItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    const auto text = [&dic](const char* key) {
        const auto found = dic.find(key);
        // A missing key gives an empty text.
        return found == dic.end() ? std::string() : stripNullWithString(*found);
    };
    itemName = text("name");
    itemAPPURL = text("app_url");
    itemPakeageName = text("pakege_name");
    itemParamCount = text("param_count");
    itemProtocol = text("protocol");
    itemInstallInfo = text("install_info");
    itemTipInfo = text("tip_info");
    const auto head = itemProtocol.find("://");
    if (head != std::string::npos) itemSchemeHEAD = itemProtocol.substr(0, head + 3);
}

std::string SchemeItem::fillTemplate(const std::string& templateText, const std::vector<std::string>& dataList) {
    std::string url = templateText;
    for (std::size_t index = 0; index < dataList.size(); ++index) {
        const std::string placeholder = "{{" + std::to_string(index) + "}}";
        // Values are escaped so that a data item cannot change the URL's structure.
        const std::string value = stringByURLEncode(dataList[index]);
        // The search resumes behind the inserted value, so that value is not scanned again in this
        // pass. A placeholder without a data item stays in the URL, and an item without a
        // placeholder is ignored.
        for (auto at = url.find(placeholder); at != std::string::npos; at = url.find(placeholder, at + value.size())) {
            url.replace(at, placeholder.size(), value);
        }
    }
    return url;
}
