/*
 * Encrypts and decrypts text with single DES and writes or reads Base64, hexadecimal and MD5 text.
 * Both cipher directions first cut the key text to eight bytes and then hand over to the
 * platform's block cipher; the Base64 and hex variants only re-encode the bytes that the raw
 * variant returns. A cipher failure travels up as an empty optional. Nothing is kept between
 * calls, so their order does not matter. Base64 decoding is worked out here, while encoding is
 * left to the platform.
 */
#include "core/DESManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/crypto/BlockCipher.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/crypto/Hex.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/Unicode.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::size_t kKeyBufferSize = 33;
constexpr std::size_t kDesKeyLength = 8;

// The key text copied into a zero-filled buffer (at most 32 bytes); its first 8 bytes.
std::string desKey(std::string_view key) {
    std::array<char, kKeyBufferSize> buffer{};
    std::copy_n(key.begin(), std::min(key.size(), kKeyBufferSize - 1), buffer.begin());
    // The explicit length keeps zero bytes in the key. The key text "abc" gives 61 62 63 and five
    // zero bytes; without the length the string would end after the third byte.
    return {buffer.data(), kDesKeyLength};
}

fnd::Bytes toBytes(std::string_view text) { return {text.begin(), text.end()}; }

// A view onto the bytes and not a copy, so it holds only while data lives unchanged.
std::string_view desBytesText(const fnd::Bytes& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

bool isSkipped(char character) {
    return character == '\t' || character == '\n' || character == '\f' || character == '\r' || character == ' ';
}

// -1 marks a character outside the alphabet, which the decoder answers with none. Blanks and '='
// are dealt with before this is called.
int sextet(char character) {
    if (character >= 'A' && character <= 'Z') return character - 'A';
    if (character >= 'a' && character <= 'z') return character - 'a' + 26;
    if (character >= '0' && character <= '9') return character - '0' + 52;
    if (character == '+') return 62;
    if (character == '/') return 63;
    return -1;
}

// A hex digit's value; 0 for any other character.
int hexDigitOrZero(char character) { return std::max(0, fnd::hexDigitValue(character)); }

}  // namespace

std::optional<fnd::Bytes> DESManager::encrytGetResultDataWithStr(std::string_view str, std::string_view key) {
    const auto cipher = fnd::encryptBlocks(fnd::BlockCipher::desEcb, desKey(key), str);
    if (!cipher) return std::nullopt;
    return toBytes(*cipher);
}

std::optional<std::string> DESManager::encryptBase64Str(std::string_view str, std::string_view key) {
    const auto cipher = encrytGetResultDataWithStr(str, key);
    if (!cipher) return std::nullopt;
    // With PKCS#7 padding even an empty text gives one 8-byte block, so the encoder's "none for
    // empty input" does not arise here.
    return encodeBase64WithData(*cipher);
}

std::optional<std::string> DESManager::encryptHexStr(std::string_view str, std::string_view key) {
    const auto cipher = encrytGetResultDataWithStr(str, key);
    if (!cipher) return std::nullopt;
    return fnd::hexString(desBytesText(*cipher));
}

std::optional<fnd::Bytes> DESManager::decryptGetResultDataWithStr(std::string_view str, std::string_view key) {
    const auto plain = fnd::decryptBlocks(fnd::BlockCipher::desEcb, desKey(key), str);
    if (!plain) return std::nullopt;
    return toBytes(*plain);
}

std::optional<std::string> DESManager::decryptStr(std::string_view str, std::string_view key) {
    const auto plain = decryptGetResultDataWithStr(str, key);
    // Output of a wrong key that happens to end in valid padding is usually not UTF-8, and is then
    // answered as none.
    if (!plain || !fnd::isValidUtf8(desBytesText(*plain))) return std::nullopt;
    return std::string(desBytesText(*plain));
}

std::optional<std::string> DESManager::encodeBase64WithString(std::string_view text) {
    return encodeBase64WithData(toBytes(text));
}

std::optional<std::string> DESManager::encodeBase64WithData(const fnd::Bytes& data) {
    if (data.empty()) return std::nullopt;
    return fnd::base64Encode(desBytesText(data));
}

// Gathers 6 bits per character and writes three bytes whenever four characters are complete.
// "TWFu" gives 19, 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
std::optional<fnd::Bytes> DESManager::decodeBase64WithString(std::string_view text) {
    fnd::Bytes out;
    unsigned accumulator = 0;
    int count = 0;
    std::size_t index = 0;
    for (; index < text.size(); ++index) {
        const char character = text[index];
        if (static_cast<unsigned char>(character) > 0x7f) return std::nullopt;
        if (isSkipped(character)) continue;
        if (character == '=') break;
        const int value = sextet(character);
        if (value < 0) return std::nullopt;
        accumulator = (accumulator << 6) | static_cast<unsigned>(value);
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(accumulator >> 16));
            out.push_back(static_cast<std::uint8_t>(accumulator >> 8));
            out.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator = 0;
            count = 0;
        }
    }
    // A group can end after two or three characters (padding) or after four; nowhere else.
    if (count == 1) return std::nullopt;
    // Two characters carry 12 bits, of which the low 4 are dropped: "TQ==" gives 19 * 64 + 16 =
    // 1232, and 1232 >> 4 is 77, "M".
    if (count == 2) out.push_back(static_cast<std::uint8_t>(accumulator >> 4));
    if (count == 3) {
        // Three characters carry 18 bits, which is two bytes and 2 spare low bits.
        out.push_back(static_cast<std::uint8_t>(accumulator >> 10));
        out.push_back(static_cast<std::uint8_t>(accumulator >> 2));
    }
    // The loop stops before the end only at a '='. With no group open there is nothing to pad, so
    // "TWFu=" is refused.
    if (index < text.size() && count == 0) return std::nullopt;
    for (; index < text.size(); ++index) {
        if (text[index] != '=' && !isSkipped(text[index])) return std::nullopt;
    }
    return out;
}

std::string DESManager::hexStringFromString(std::string_view text) { return fnd::hexString(text); }

std::string DESManager::stringFromHexString(std::string_view hex) {
    std::string buffer(hex.size() / 2 + 1, '\0');
    for (std::size_t pair = 0; pair + 1 < hex.size(); pair += 2) {
        // A character that is no hex digit counts as 0: "4g" becomes 0x40, "@", while "zz" becomes
        // a zero byte and so ends the text.
        buffer[pair / 2] = static_cast<char>(hexDigitOrZero(hex[pair]) * 16 + hexDigitOrZero(hex[pair + 1]));
    }
    if (hex.size() < 2) return "";
    std::string text(buffer.c_str());
    // Bytes that are not UTF-8 give "", the same answer as an empty input.
    if (!fnd::isValidUtf8(text)) text.clear();
    fnd::log(fnd::stringWithFormat("------字符串=======%@", text));
    return text;
}

std::string DESManager::md5(std::string_view text) {
    std::string digest = fnd::md5Hex(text);
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return digest;
}
