#pragma once

#include "platform/foundation/files/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

// Single-DES (ECB, PKCS#7 padding) of texts with a key the caller passes, and the encodings
// that go with it. The key is never stored. Of the key text only its first 8 UTF-8 bytes are
// used; a shorter key is filled up with zero bytes.
class DESManager {
public:
    // The ciphertext of the text's UTF-8 bytes; none on failure.
    static std::optional<fnd::Bytes> encrytGetResultDataWithStr(std::string_view str, std::string_view key);
    // The ciphertext in Base64 / in lower-case hexadecimal; none on failure.
    static std::optional<std::string> encryptBase64Str(std::string_view str, std::string_view key);
    static std::optional<std::string> encryptHexStr(std::string_view str, std::string_view key);

    // Decrypts the UTF-8 bytes of the given text as they are (no Base64 or hex decoding first);
    // none on failure.
    static std::optional<fnd::Bytes> decryptGetResultDataWithStr(std::string_view str, std::string_view key);
    // The decrypted bytes as UTF-8 text; none on failure or when they are not UTF-8.
    static std::optional<std::string> decryptStr(std::string_view str, std::string_view key);

    // Base64 of the text's UTF-8 bytes / of the bytes; none for empty input.
    static std::optional<std::string> encodeBase64WithString(std::string_view text);
    static std::optional<std::string> encodeBase64WithData(const fnd::Bytes& data);
    // The bytes of an ASCII Base64 text (blanks and line breaks skipped); none when malformed.
    static std::optional<fnd::Bytes> decodeBase64WithString(std::string_view text);

    // Lower-case hexadecimal of the text's UTF-8 bytes; "" for an empty text.
    static std::string hexStringFromString(std::string_view text);
    // The text that the digit pairs spell, up to the first zero byte; a last odd digit is ignored.
    static std::string stringFromHexString(std::string_view hex);

    // MD5 of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
    static std::string md5(std::string_view text);
};
