#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Symmetric block ciphers in ECB mode with PKCS#7 padding, no initialisation vector.
// Keys and data are bytes held in std::string. Thread-safe.
enum class BlockCipher {
    aes128Ecb,  // 16-byte key
    desEcb,     // 8-byte key (single DES, for old servers)
};

// The key length the cipher takes.
std::size_t cipherKeyLength(BlockCipher cipher);

// The ciphertext (a whole number of blocks, at least one); none when the key length is wrong.
std::optional<std::string> encryptBlocks(BlockCipher cipher, std::string_view key, std::string_view plaintext);

// The plaintext; none for a wrong key length, a ciphertext that is not a whole number of blocks
// (truncated) or padding that does not check out (a wrong key almost always ends here).
std::optional<std::string> decryptBlocks(BlockCipher cipher, std::string_view key, std::string_view ciphertext);

}  // namespace fnd
