/*
 * Reads, writes, copies and compares a wrapper around one nested result, handing the real work to
 * FBYingChaoResult. A null result is a valid state throughout: it is written as no key at all and
 * copied as null.
 */
#include "stats/FBYingChaoFBYingChaoBaseClass.h"

#include "platform/foundation/format/StringWithFormat.h"
#include "stats/FBYingChaoResult.h"
#include "stats/RankingRecordReading.h"

std::shared_ptr<FBYingChaoFBYingChaoBaseClass> FBYingChaoFBYingChaoBaseClass::modelObjectWithDictionary(
    const fnd::Json& dict) {
    return RankingRecordReading::buildRecord<FBYingChaoFBYingChaoBaseClass>(dict);
}

void FBYingChaoFBYingChaoBaseClass::initWithDictionary(const fnd::Json& dict) {
    if (!dict.is_object()) return;
    // Without a "result" value the member keeps what it held before; it is not reset.
    if (const auto value = RankingRecordReading::objectOrNilForKey("result", dict)) {
        result = FBYingChaoResult::modelObjectWithDictionary(*value);
    }
}

fnd::Json FBYingChaoFBYingChaoBaseClass::dictionaryRepresentation() const {
    fnd::Json dictionary = fnd::Json::object();
    if (result) dictionary["result"] = result->dictionaryRepresentation();
    return dictionary;
}

std::string FBYingChaoFBYingChaoBaseClass::description() const {
    return fnd::stringWithFormat("%@", dictionaryRepresentation());
}

std::shared_ptr<FBYingChaoFBYingChaoBaseClass> FBYingChaoFBYingChaoBaseClass::decode(const fnd::Json& dictionary) {
    return dictionary.is_object() ? modelObjectWithDictionary(dictionary) : nullptr;
}

std::shared_ptr<FBYingChaoFBYingChaoBaseClass> FBYingChaoFBYingChaoBaseClass::copy() const {
    // The nested result is copied as well, so changing the copy's rows leaves this object alone;
    // copying the pointer would share them.
    auto copied = std::make_shared<FBYingChaoFBYingChaoBaseClass>();
    if (result) copied->result = result->copy();
    return copied;
}

bool FBYingChaoFBYingChaoBaseClass::operator==(const FBYingChaoFBYingChaoBaseClass& other) const {
    // Compares contents, not pointers. Two wrappers without a result are equal; one with and one
    // without are not.
    return result && other.result ? *result == *other.result : !result && !other.result;
}
