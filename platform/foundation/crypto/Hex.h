#pragma once

#include <string>
#include <string_view>

namespace fnd {

enum class HexCase { Lower, Upper };

// Two hex digits per byte, in order ("\x00\xff" -> "00ff", or "00FF"); "" for no bytes.
std::string hexString(std::string_view bytes, HexCase letters = HexCase::Lower);
// Appends the byte's two hex digits.
void appendHexByte(std::string& out, unsigned char byte, HexCase letters = HexCase::Lower);
// The digit of a value 0 to 15.
char hexDigit(unsigned nibble, HexCase letters = HexCase::Lower);
// The value 0 to 15 of a hex digit of either case; -1 for any other character.
constexpr int hexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

}  // namespace fnd
