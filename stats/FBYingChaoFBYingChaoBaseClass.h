/*
 * Declares the archivable wrapper whose single field is the nested result; its JSON form serves
 * for archiving and for the description.
 */
#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/files/Archivable.h"

#include <memory>
#include <string>

class FBYingChaoResult;

// The outer object of a league-table reply.
class FBYingChaoFBYingChaoBaseClass : public fnd::Archivable {
public:
    static std::shared_ptr<FBYingChaoFBYingChaoBaseClass> modelObjectWithDictionary(const fnd::Json& dict);
    void initWithDictionary(const fnd::Json& dict);
    fnd::Json dictionaryRepresentation() const;
    std::string description() const;
    fnd::Json encode() const override { return dictionaryRepresentation(); }
    static std::shared_ptr<FBYingChaoFBYingChaoBaseClass> decode(const fnd::Json& dictionary);
    // Copies the nested result too, so the two objects share nothing that can change.
    std::shared_ptr<FBYingChaoFBYingChaoBaseClass> copy() const;
    bool operator==(const FBYingChaoFBYingChaoBaseClass& other) const;

    // Null when the reply had no "result"; test it before use.
    std::shared_ptr<FBYingChaoResult> result;
};
