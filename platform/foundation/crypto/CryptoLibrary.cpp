/*
 * Fills the table of libcrypto function pointers by name, one lookup for each entry of the
 * function list.
 */
#include "platform/foundation/crypto/CryptoLibrary.h"

#include "platform/foundation/LibraryLoader.h"

namespace fnd {

namespace {

void resolveCrypto(LibraryLoader& loader, void* library, CryptoLibrary& functions) {
#define QV_CRYPTO_RESOLVE(name) loader.resolve(library, #name, functions.name);
    QV_CRYPTO_FUNCTIONS(QV_CRYPTO_RESOLVE)
#undef QV_CRYPTO_RESOLVE
}

}  // namespace

const CryptoLibrary& crypto() {
    // A function-local static, so concurrent first callers wait for a single load.
    static const CryptoLibrary functions =
        functionsOrEnd(loadLibrary<CryptoLibrary>("libcrypto.so.3", "libcrypto", resolveCrypto));
    return functions;
}

}  // namespace fnd
