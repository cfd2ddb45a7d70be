#pragma once

#include "core/BaseObject.h"

#include <optional>
#include <string>
#include <vector>

// One entry of the other-apps list: an app that plays some live signals, the URL template
// that opens it and the store page to show when it is missing.
class SchemeItem : public BaseObject {
public:
    std::string itemName;
    std::string itemAPPURL;
    std::string itemPakeageName;
    std::string itemParamCount;
    std::string itemProtocol;
    // The template up to and including its first "://"; none without one.
    std::optional<std::string> itemSchemeHEAD;
    // The filled-in URL (set only on entries made by filling a template).
    std::string itemSchemeURL;
    std::string itemInstallInfo;
    std::string itemTipInfo;

    void initContentWithDic(const fnd::Json& dic) override;

    // The template with every "{{i}}" replaced by the i-th data item, percent-escaped.
    static std::string fillTemplate(const std::string& templateText, const std::vector<std::string>& dataList);
};
