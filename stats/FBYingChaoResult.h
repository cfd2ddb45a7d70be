#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/files/Archivable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FBYingChaoData;
class FBYingChaoStatus;

// A league-table reply: its status and its team rows.
class FBYingChaoResult : public fnd::Archivable {
public:
    static std::shared_ptr<FBYingChaoResult> modelObjectWithDictionary(const fnd::Json& dict);
    void initWithDictionary(const fnd::Json& dict);
    fnd::Json dictionaryRepresentation() const;
    std::string description() const;
    fnd::Json encode() const override { return dictionaryRepresentation(); }
    static std::shared_ptr<FBYingChaoResult> decode(const fnd::Json& dictionary);
    // Fields copied, the nested records too.
    std::shared_ptr<FBYingChaoResult> copy() const;
    bool operator==(const FBYingChaoResult& other) const;

    std::shared_ptr<FBYingChaoStatus> status;
    // One record per object of "data" (a single object gives one); absent for a non-object input.
    std::optional<std::vector<std::shared_ptr<FBYingChaoData>>> data;
};
