/*
 * Declares the archivable status record, whose written form always holds the code and holds the
 * message only when one was received.
 */
#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/files/Archivable.h"

#include <memory>
#include <optional>
#include <string>

// The status of a league-table reply: a message and a numeric code (0 when absent).
class FBYingChaoStatus : public fnd::Archivable {
public:
    static std::shared_ptr<FBYingChaoStatus> modelObjectWithDictionary(const fnd::Json& dict);
    void initWithDictionary(const fnd::Json& dict);
    fnd::Json dictionaryRepresentation() const;
    std::string description() const;
    fnd::Json encode() const override { return dictionaryRepresentation(); }
    static std::shared_ptr<FBYingChaoStatus> decode(const fnd::Json& dictionary);
    // Both fields are plain values, so copying the members gives an independent record.
    std::shared_ptr<FBYingChaoStatus> copy() const { return std::make_shared<FBYingChaoStatus>(*this); }
    // Codes are compared after conversion, so a received 1 and a received "1" are equal here,
    // whereas messages must match in JSON type too.
    bool operator==(const FBYingChaoStatus& other) const { return msg == other.msg && code == other.code; }

    std::optional<fnd::Json> msg;
    double code = 0;
};
