#pragma once

#include "core/BaseObject.h"

#include <memory>
#include <string>
#include <vector>

class HeadLinesInfo;

// A titled block of headline items that the important page can show as a section of its own.
class HeadElement : public BaseObject {
public:
    bool headShow = false;
    std::string headTitle;
    std::vector<std::shared_ptr<HeadLinesInfo>> headList;

    void initContentWithDic(const fnd::Json& dic) override;
    static std::vector<std::shared_ptr<HeadLinesInfo>> creatContentListWithArr(const fnd::Json& array);
};
