#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <string>

// What every basketball statistics file carries around its content: the file's id and its
// change code (the change-code file of the same kind repeats it).
class BifenEnvelope : public BaseObject {
public:
    std::string itemID;
    std::int64_t itemCode = 0;

protected:
    // `strippedId`: the id is read as stripped text (a number becomes its decimal text);
    // otherwise only a text counts.
    void readEnvelope(const fnd::Json& dic, bool strippedId);
};
