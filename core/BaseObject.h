#pragma once

#include "platform/foundation/JsonFwd.h"

#include <concepts>
#include <memory>

// The common base of the models built by hand from a server's JSON dictionary. A model
// overrides initContentWithDic: it calls the base first, then reads its own keys (through
// the null-safe readings of StripNulls.h).
class BaseObject {
public:
    virtual ~BaseObject() = default;

    // A new model of class T, filled from the dictionary.
    template <std::derived_from<BaseObject> T>
    static std::shared_ptr<T> create(const fnd::Json& dic) {
        auto object = std::make_shared<T>();
        object->initContentWithDic(dic);
        return object;
    }

    // The base ignores the dictionary.
    virtual void initContentWithDic(const fnd::Json& dic) { (void)dic; }
};
