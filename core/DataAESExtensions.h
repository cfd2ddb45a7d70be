#pragma once

#include <optional>
#include <string>
#include <string_view>

// AES and Base64 helpers on byte buffers (bytes held in std::string), used for the other-apps
// list and the TV-channel list.

// AES-128 in ECB mode with PKCS#7 padding. The key text's UTF-8 bytes fill a zeroed buffer
// (at most 32 bytes); its first 16 bytes are the key. None on any failure.
std::optional<std::string> AES256DecryptWithKey(std::string_view data, std::string_view key);
std::optional<std::string> AES256EncryptWithKey(std::string_view data, std::string_view key);

// Standard Base64 of the bytes without "=" padding ("" for no bytes).
std::string newStringInBase64FromData(std::string_view data);

// Padded Base64 of the text's UTF-8 bytes up to its first zero byte ("" for an empty text).
std::optional<std::string> base64encode(std::string_view text);
