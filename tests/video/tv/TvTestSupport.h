#pragma once

// Answers of the TV channel server as the client expects them.

#include "core/DataAESExtensions.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/crypto/Base64.h"

#include <string>

namespace tvtest {

// Base64, with line breaks, of the AES-128-ECB ciphertext of the value's JSON under the answer key.
inline std::string encodedAnswer(const fnd::Json& value) {
    const auto cipher = AES256EncryptWithKey(value.dump(), ServiceKeys::value("tvAnswerKey"));
    return fnd::base64Encode(cipher.value_or(""), {.padding = true, .lineLength = 64, .lineBreak = "\n"});
}

}  // namespace tvtest
