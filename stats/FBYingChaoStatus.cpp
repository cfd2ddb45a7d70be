/*
 * Reads and writes a reply's message and code. The message stays JSON as received, while the code
 * is turned into a double whatever form it came in, so only the message can be absent.
 */
#include "stats/FBYingChaoStatus.h"

#include "platform/foundation/format/StringWithFormat.h"
#include "stats/RankingRecordReading.h"

#include <cstdlib>

namespace {

// The numeric value of a number or a numeric text; 0 for anything else.
double numericValue(const std::optional<fnd::Json>& value) {
    if (!value) return 0;
    if (value->is_number()) return value->get<double>();
    // Reads the leading number and ignores the rest: "12abc" gives 12, and "abc" gives 0 because
    // nothing could be converted.
    if (value->is_string()) return std::strtod(value->get_ref<const std::string&>().c_str(), nullptr);
    // JSON booleans are not numbers to is_number, so they need their own case: true gives 1.
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    return 0;
}

}  // namespace

std::shared_ptr<FBYingChaoStatus> FBYingChaoStatus::modelObjectWithDictionary(const fnd::Json& dict) {
    return RankingRecordReading::buildRecord<FBYingChaoStatus>(dict);
}

void FBYingChaoStatus::initWithDictionary(const fnd::Json& dict) {
    if (!dict.is_object()) return;
    msg = RankingRecordReading::objectOrNilForKey("msg", dict);
    code = numericValue(RankingRecordReading::objectOrNilForKey("code", dict));
}

fnd::Json FBYingChaoStatus::dictionaryRepresentation() const {
    fnd::Json dictionary = fnd::Json::object();
    if (msg) dictionary["msg"] = *msg;
    // Written even when the reply had no code, so a missing code comes out as 0.
    dictionary["code"] = code;
    return dictionary;
}

std::string FBYingChaoStatus::description() const { return fnd::stringWithFormat("%@", dictionaryRepresentation()); }

std::shared_ptr<FBYingChaoStatus> FBYingChaoStatus::decode(const fnd::Json& dictionary) {
    return dictionary.is_object() ? modelObjectWithDictionary(dictionary) : nullptr;
}
