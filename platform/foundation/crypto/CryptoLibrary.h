#pragma once

// OpenSSL's libcrypto is loaded when the program first hashes, encodes, ciphers or signs, not
// when the process starts. Callers use it through crypto().

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

namespace fnd {

// Every libcrypto function the program calls.
#define QV_CRYPTO_FUNCTIONS(X)                                                                                   \
    X(d2i_AutoPrivateKey)                                                                                        \
    X(d2i_PUBKEY)                                                                                                \
    X(ERR_clear_error) X(EVP_CIPHER_CTX_free) X(EVP_CIPHER_CTX_new) X(EVP_CIPHER_fetch) X(EVP_CIPHER_free)       \
        X(EVP_CIPHER_get_block_size) X(EVP_CipherFinal_ex) X(EVP_CipherInit_ex2) X(EVP_CipherUpdate)             \
            X(EVP_DecodeBlock) X(EVP_Digest) X(EVP_DigestSign) X(EVP_DigestSignInit) X(EVP_DigestVerify)         \
                X(EVP_DigestVerifyInit) X(EVP_EncodeBlock) X(EVP_MD_CTX_free) X(EVP_MD_CTX_new) X(EVP_PKEY_free) \
                    X(EVP_PKEY_get_id) X(EVP_md5) X(EVP_sha1) X(EVP_sha256) X(HMAC) X(OSSL_PROVIDER_load)        \
                        X(OSSL_PROVIDER_unload) X(RAND_bytes)

struct CryptoLibrary {
#define QV_CRYPTO_POINTER(name) decltype(&::name) name = nullptr;
    QV_CRYPTO_FUNCTIONS(QV_CRYPTO_POINTER)
#undef QV_CRYPTO_POINTER
};

// libcrypto's functions, loading it the first time (on any thread). The program cannot do
// without hashing and signing: when libcrypto cannot be loaded it says why and ends, as the
// system's loader would have done for a linked library.
const CryptoLibrary& crypto();

}  // namespace fnd
