#pragma once

#include "core/BaseObject.h"

#include <memory>
#include <string>
#include <vector>

// One item of the 24-hour hot file: a news item, a video or a finished match's replay.
class HotFocusInfo : public BaseObject {
public:
    std::string infoColor;
    std::string infoCount;
    std::string infoCreatetime;
    std::string infoFilename;
    // Labels, from "lable" (else "label").
    std::string infoLabel;
    // Comment key.
    std::string infoPinglun;
    std::string infoPorder;
    std::string infoPosition;
    std::string infoShortTitle;
    std::string infoTitle;
    std::string infoType;
    std::string infoUpdateTime;
    std::string infoURL;
    std::string thumbnail;
    // "news", "video" or "over" (a replay), set by the block.
    std::string infoHotType;

    bool infoIsShow() const { return infoIsShow_; }
    void setInfoIsShow(bool shown) { infoIsShow_ = shown; }

    void initContentWithDic(const fnd::Json& dic) override;

private:
    bool infoIsShow_ = true;
};

// The 24-hour hot block: its headings and its news and video items.
class HotFocusElement : public BaseObject {
public:
    std::string hotTitle;
    std::string hotImportantTitle;
    bool hotIsShow = false;
    std::vector<std::shared_ptr<HotFocusInfo>> hotNews;
    std::vector<std::shared_ptr<HotFocusInfo>> hotVideo;

    void initContentWithDic(const fnd::Json& dic) override;
    // One item per dictionary of the list, in order; an item whose address holds "luxiang" is
    // a replay ("over"), the others take `type`. Anything but a list gives none.
    static std::vector<std::shared_ptr<HotFocusInfo>> creatContentListWithArr(const fnd::Json& arr,
                                                                               const std::string& type);
};
