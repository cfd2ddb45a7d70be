/*
 * Joins the public key and the sorted pairs without separators: key "P", field "a" = "1" and
 * signing value "v" give "Pa=1priKey=v".
 */
#include "RewardSignature.h"

namespace site {

std::optional<std::string> rewardSigningText(const std::string& publicKey, std::map<std::string, std::string> fields,
                                             const std::string& signingValue) {
    if (publicKey.empty() || signingValue.empty()) return std::nullopt;
    fields["priKey"] = signingValue;
    std::string text = publicKey;
    for (const auto& [key, value] : fields) text += key + "=" + value;
    return text;
}

}  // namespace site
