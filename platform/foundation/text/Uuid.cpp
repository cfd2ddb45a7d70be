/*
 * Builds a UUID from sixteen secure random bytes by overwriting the version and variant bits and
 * then writing the bytes as hex text.
 */
#include "platform/foundation/text/Uuid.h"

#include "platform/foundation/crypto/Hex.h"
#include "platform/foundation/crypto/SecureRandom.h"

namespace fnd {

std::string makeUuidString() {
    std::string bytes = secureRandomBytes(16);
    bytes[6] = static_cast<char>((static_cast<unsigned char>(bytes[6]) & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<char>((static_cast<unsigned char>(bytes[8]) & 0x3F) | 0x80);  // RFC 4122 variant
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The hyphens go in before bytes 4, 6, 8 and 10, giving groups of 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        appendHexByte(out, static_cast<unsigned char>(bytes[i]), HexCase::Upper);
    }
    return out;
}

}  // namespace fnd
