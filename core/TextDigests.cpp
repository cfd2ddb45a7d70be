/*
 * Passes texts to the platform's digest functions; only md5 shortens its input first.
 */
#include "core/TextDigests.h"

#include "platform/foundation/crypto/Digest.h"

std::string md5(std::string_view text) {
    // Without a zero byte find gives npos, and substr then keeps the whole text.
    const auto zero = text.find('\0');
    return fnd::md5Hex(text.substr(0, zero));
}

std::string sha1(std::string_view text) { return fnd::sha1Hex(text); }
