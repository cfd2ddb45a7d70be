/*
 * Turns byte data into hexadecimal and Base64 text and reads Base64 back. The encoders pass a view
 * of the bytes to the platform; decoding is done here, one group of four characters at a time. A
 * malformed group discards everything decoded before it.
 */
#include "core/DataEncoding.h"

#include "platform/foundation/crypto/Base64.h"
#include "platform/foundation/crypto/Hex.h"

#include <array>

namespace {

std::string_view asText(const fnd::Bytes& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// The 6-bit value of a Base64 character; characters outside the alphabet count as 0.
unsigned sextet(unsigned char character) {
    if (character >= 'A' && character <= 'Z') return character - 'A';
    if (character >= 'a' && character <= 'z') return character - 'a' + 26;
    if (character >= '0' && character <= '9') return character - '0' + 52;
    if (character == '+') return 62;
    if (character == '/') return 63;
    return 0;
}

// Needs at least two characters, which the caller ensures by refusing empty texts and lengths that
// are no multiple of 4. "TQ==" gives 4 / 4 * 3 - 2 = 1.
std::size_t decodedSize(std::string_view text) {
    std::size_t size = text.size() / 4 * 3;
    if (text[text.size() - 2] == '=') return size - 2;
    if (text[text.size() - 1] == '=') return size - 1;
    return size;
}

// Appends the bytes of one group of up to four characters; false when the group is malformed.
bool decodeGroup(std::string_view group, fnd::Bytes& out) {
    std::array<unsigned, 4> values{};
    std::size_t count = 0;
    for (const char character : group) {
        if (character == '=') break;
        if (static_cast<unsigned char>(character) > 'z') return false;
        values[count++] = sextet(static_cast<unsigned char>(character));
    }
    if (count < 2) return false;
    // For "TWFu" the first values are 19 and 22: 19 << 2 is 76, 22 >> 4 is 1, together 77, "M".
    out.push_back(static_cast<std::uint8_t>((values[0] << 2) | (values[1] >> 4)));
    if (count > 2) out.push_back(static_cast<std::uint8_t>(((values[1] & 0x0f) << 4) | (values[2] >> 2)));
    if (count > 3) out.push_back(static_cast<std::uint8_t>(((values[2] & 0x03) << 6) | values[3]));
    return true;
}

}  // namespace

std::string hexString(const fnd::Bytes& data) { return fnd::hexString(asText(data)); }

std::string base64String(const fnd::Bytes& data) { return fnd::base64Encode(asText(data)); }

fnd::Bytes dataWithBase64String(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return {};
    fnd::Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t offset = 0; offset < text.size(); offset += 4) {
        if (!decodeGroup(text.substr(offset, 4), out)) return {};
    }
    // The computed size is only an upper limit, as "=" may also end an earlier group: "TQ==TWFu"
    // decodes to 1 + 3 = 4 bytes, while decodedSize gives 6.
    if (out.size() > decodedSize(text)) out.resize(decodedSize(text));
    return out;
}
