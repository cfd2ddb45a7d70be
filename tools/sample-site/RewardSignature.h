#pragma once

#include <map>
#include <optional>
#include <string>

namespace site {

// The text a tipping request's "signature" is the MD5 of: the public key ("pubkey" header), then
// the signed fields with the private pair "priKey" = `signingValue`, in key order, each written
// key=value. None without a public key or a signing value: such a request proves nothing.
std::optional<std::string> rewardSigningText(const std::string& publicKey, std::map<std::string, std::string> fields,
                                             const std::string& signingValue);

}  // namespace site
