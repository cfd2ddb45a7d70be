/*
 * Spells bytes as hex, two digits each with the high half first, so 0xAB becomes "ab" or "AB".
 */
#include "platform/foundation/crypto/Hex.h"

namespace fnd {

char hexDigit(unsigned nibble, HexCase letters) {
    static constexpr char kLower[] = "0123456789abcdef";
    static constexpr char kUpper[] = "0123456789ABCDEF";
    // The mask keeps the index within the 16 digits and lets appendHexByte() pass a whole byte for
    // its low half.
    return (letters == HexCase::Upper ? kUpper : kLower)[nibble & 0x0F];
}

void appendHexByte(std::string& out, unsigned char byte, HexCase letters) {
    out.push_back(hexDigit(byte >> 4, letters));
    out.push_back(hexDigit(byte, letters));
}

std::string hexString(std::string_view bytes, HexCase letters) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) appendHexByte(out, static_cast<unsigned char>(c), letters);
    return out;
}

}  // namespace fnd
