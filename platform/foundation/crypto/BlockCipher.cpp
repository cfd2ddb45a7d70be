/*
 * Encrypts and decrypts whole buffers in one call through OpenSSL's EVP interface. Both public
 * functions go through run(), which calls runCipher() and clears the thread's error queue on
 * failure. Each call fetches its own algorithm and context, and owning pointers free them on every
 * return path.
 */
#include "platform/foundation/crypto/BlockCipher.h"

#include "platform/foundation/crypto/CryptoLibrary.h"
#include "platform/foundation/crypto/CryptoProviders.h"

#include <climits>
#include <memory>

namespace fnd {

namespace {

struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { crypto().EVP_CIPHER_free(cipher); }
};
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { crypto().EVP_CIPHER_CTX_free(context); }
};

const char* algorithmName(BlockCipher cipher) {
    switch (cipher) {
        case BlockCipher::aes128Ecb:
            return "AES-128-ECB";
        case BlockCipher::desEcb:
            return "DES-ECB";
    }
    return "";
}

// The values are passed on as the `enc` argument of EVP_CipherInit_ex2, where 0 decrypts and 1
// encrypts.
enum class Direction { decrypt = 0, encrypt = 1 };

std::optional<std::string> runCipher(BlockCipher cipher, Direction direction, std::string_view key,
                                     std::string_view input) {
    // The margin of 64 keeps the input length, and the output with its added block, within the int
    // lengths that OpenSSL uses.
    if (key.size() != cipherKeyLength(cipher) || input.size() > INT_MAX - 64) return std::nullopt;
    // The result is not needed: without the legacy provider the DES fetch below returns null and
    // the call ends with no value, while AES still works.
    ensureCryptoProviders();
    const std::unique_ptr<EVP_CIPHER, CipherFree> algorithm(
        crypto().EVP_CIPHER_fetch(nullptr, algorithmName(cipher), nullptr));
    const std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(crypto().EVP_CIPHER_CTX_new());
    if (!algorithm || !context) return std::nullopt;
    if (crypto().EVP_CipherInit_ex2(context.get(), algorithm.get(), reinterpret_cast<const unsigned char*>(key.data()),
                                    nullptr, static_cast<int>(direction), nullptr) != 1) {
        return std::nullopt;
    }
    // Padding adds between one byte and a full block, so one spare block is enough. For AES, 16
    // bytes of plaintext give 32 of ciphertext, and 20 bytes also give 32 in a buffer of 36.
    std::string out(input.size() + static_cast<std::size_t>(crypto().EVP_CIPHER_get_block_size(algorithm.get())), '\0');
    auto* const buffer = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (crypto().EVP_CipherUpdate(context.get(), buffer, &written, reinterpret_cast<const unsigned char*>(input.data()),
                                  static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int finalWritten = 0;
    // Encrypting, this writes the padded last block; decrypting, it checks the padding and fails
    // on a partial block.
    if (crypto().EVP_CipherFinal_ex(context.get(), buffer + written, &finalWritten) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + finalWritten));
    return out;
}

std::optional<std::string> run(BlockCipher cipher, Direction direction, std::string_view key, std::string_view input) {
    auto result = runCipher(cipher, direction, key, input);
    // A failure leaves entries on this thread's OpenSSL error queue; they must not surface in
    // other users of the library (TLS) as their own errors.
    if (!result) crypto().ERR_clear_error();
    return result;
}

}  // namespace

std::size_t cipherKeyLength(BlockCipher cipher) { return cipher == BlockCipher::aes128Ecb ? 16 : 8; }

std::optional<std::string> encryptBlocks(BlockCipher cipher, std::string_view key, std::string_view plaintext) {
    return run(cipher, Direction::encrypt, key, plaintext);
}

std::optional<std::string> decryptBlocks(BlockCipher cipher, std::string_view key, std::string_view ciphertext) {
    // Padding makes even an empty plaintext one block long, so no ciphertext is empty.
    if (ciphertext.empty()) return std::nullopt;
    return run(cipher, Direction::decrypt, key, ciphertext);
}

}  // namespace fnd
