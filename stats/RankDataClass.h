#pragma once

#include "platform/foundation/Json.h"

#include <memory>
#include <optional>
#include <string>

// One row of a basketball ranking (a standings row or a player row). Every value is kept as the
// server sent it: a number stays a number; a JSON null leaves the field absent.
class RankDataClass {
public:
    static std::shared_ptr<RankDataClass> modelObjectWithDictionary(const fnd::Json& dict);
    void initWithDictionary(const fnd::Json& dict);

    // The value of `key` shown as text ("" when absent or not a text or number).
    std::string displayText(const std::string& key) const;

    std::optional<fnd::Json> winning, order, lost, shengcha, win, team, jinkuang, time, average, count, point,
        shooting, three, free, name, total, hit, shoot, stat;

private:
    const std::optional<fnd::Json>* field(const std::string& key) const;
};
