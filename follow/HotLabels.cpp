/*
 * Turns a parsed answer into a tree of labels by recursion: a node reads its own name, then makes
 * a node for each object in its list, which reads its part the same way until no list is left.
 */
#include "follow/HotLabels.h"

#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

void HotLabels::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    if (const auto name = dic.find("name"); name != dic.end()) hotName = stripNullWithString(*name);
    if (const auto children = dic.find("children"); children != dic.end()) {
        hotChildren = childrenArrWithOriginArr(*children);
    }
}

std::vector<std::shared_ptr<HotLabels>> HotLabels::childrenArrWithOriginArr(const fnd::Json& arr) {
    std::vector<std::shared_ptr<HotLabels>> children;
    if (!arr.is_array()) return children;
    for (const auto& element : arr) {
        if (!element.is_object()) continue;
        auto child = std::make_shared<HotLabels>();
        // Needs this node to be held by a shared_ptr already; otherwise weak_from_this() yields an
        // empty parent.
        child->hotParent = weak_from_this();
        child->initContentWithDic(element);
        children.push_back(std::move(child));
    }
    return children;
}
