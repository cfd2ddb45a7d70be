#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/Json.h"

#include <memory>
#include <string>
#include <vector>

class QVChannelItem;

// The content of an inside-page item as one model: its texts, its links, notes and channels,
// and its body HTML rewritten for the news web view (deferred pictures, the app's own script).
class QVNeiyeModule : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;
    // The channels of a "channel" list: one per dictionary element.
    static std::vector<std::shared_ptr<QVChannelItem>> getChannelListWithArr(const fnd::Json& list);
    // The body HTML as the model keeps it.
    static std::string rewrittenContent(const std::string& content);

    std::string infoLabels;
    std::string infoMatch_type;
    std::string infoMatch_date;
    std::string infoTitle;
    std::string infoMatch_time;
    std::string infoPc_URL;
    std::string infoGuess;
    std::string infoTongji;
    std::string infoMatch_format_date;
    std::string infoVisit_logo;
    std::string infoHostLogo;
    std::string infoShoufa;
    std::string infoMatch_title;
    std::string infoFilename;
    std::string infoCreatetime;
    std::string infoZhanbao;
    std::string infoStitle;
    std::string infoContent;
    std::string infoSaishiid;
    fnd::Json infoLink = fnd::Json::array();
    fnd::Json infoInfo = fnd::Json::array();
    std::vector<std::shared_ptr<QVChannelItem>> infoChannel;
};
