#include "platform/foundation/crypto/CryptoLibrary.h"

#include "platform/foundation/LibraryLoader.h"

#include <cstdio>
#include <cstdlib>

namespace fnd {

namespace {

void resolveCrypto(LibraryLoader& loader, void* library, CryptoLibrary& functions) {
#define QV_CRYPTO_RESOLVE(name) loader.resolve(library, #name, functions.name);
    QV_CRYPTO_FUNCTIONS(QV_CRYPTO_RESOLVE)
#undef QV_CRYPTO_RESOLVE
}

CryptoLibrary loadedOrEnd() {
    const auto loaded = loadLibrary<CryptoLibrary>("libcrypto.so.3", "libcrypto", resolveCrypto);
    std::string reason;
    if (!loaded.succeeded(reason)) {
        std::fprintf(stderr, "quorvex: %s\n", reason.c_str());
        std::_Exit(127);
    }
    return loaded.functions;
}

}  // namespace

const CryptoLibrary& crypto() {
    static const CryptoLibrary functions = loadedOrEnd();
    return functions;
}

}  // namespace fnd
