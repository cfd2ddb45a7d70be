#pragma once

#include "platform/foundation/files/Bytes.h"

#include <string>
#include <string_view>

// Renderings of byte data as text and back.

// Two lower-case hexadecimal digits per byte, in order; "" for no bytes.
std::string hexString(const fnd::Bytes& data);

// Standard Base64 with "=" padding and no line breaks; "" for no bytes.
std::string base64String(const fnd::Bytes& data);

// The bytes of a Base64 text, read leniently: the text's length must be a multiple of 4 and
// hold no character above "z"; other characters outside the alphabet count as "A"; "=" ends a
// group. Empty data when the text cannot be decoded.
fnd::Bytes dataWithBase64String(std::string_view text);
