#pragma once

#include "core/BaseObject.h"

#include <memory>
#include <string>
#include <vector>

// One node of the hot-label answer: a label ("name") with its child labels ("children").
class HotLabels : public BaseObject, public std::enable_shared_from_this<HotLabels> {
public:
    std::string hotName;
    std::vector<std::shared_ptr<HotLabels>> hotChildren;
    std::weak_ptr<HotLabels> hotParent;

    void initContentWithDic(const fnd::Json& dic) override;
    // One node per object of the list (other elements skipped), each with this node as parent.
    std::vector<std::shared_ptr<HotLabels>> childrenArrWithOriginArr(const fnd::Json& arr);
};
