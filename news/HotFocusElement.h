#pragma once

#include "core/BaseObject.h"

#include <memory>
#include <string>
#include <vector>

// One item of the 24-hour headline file: a news or a video.
class HotFocusInfo : public BaseObject {
public:
    std::string infoTitle;
    std::string thumbnail;
    std::string infoURL;
    // Comma-separated labels (from "lable", else "label").
    std::string infoLabel;
    // Sport text (from "type").
    std::string infoType;
    // "video" for video items.
    std::string infoHotType;

    bool infoIsShow() const { return infoIsShow_; }
    void setInfoIsShow(bool shown) { infoIsShow_ = shown; }

    void initContentWithDic(const fnd::Json& dic) override;

private:
    bool infoIsShow_ = true;
};

// The 24-hour headline block: its titles and its news and video items.
class HotFocusElement : public BaseObject {
public:
    std::string hotTitle;
    std::string hotImportantTitle;
    bool hotIsShow = false;
    std::vector<std::shared_ptr<HotFocusInfo>> hotNews;
    std::vector<std::shared_ptr<HotFocusInfo>> hotVideo;

    void initContentWithDic(const fnd::Json& dic) override;
};
