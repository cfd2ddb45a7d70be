#include "platform/foundation/crypto/CryptoLibrary.h"

#include "platform/foundation/LibraryLoader.h"

#include <cstdio>
#include <cstdlib>

namespace fnd {

namespace {

CryptoLibrary loadedOrEnd() {
    CryptoLibrary functions;
    LibraryLoader loader;
    void* const library = loader.open("libcrypto.so.3");
#define QV_CRYPTO_RESOLVE(name) loader.resolve(library, #name, functions.name);
    QV_CRYPTO_FUNCTIONS(QV_CRYPTO_RESOLVE)
#undef QV_CRYPTO_RESOLVE
    if (!loader.failure().empty()) {
        std::fprintf(stderr, "quorvex: libcrypto %s\n", loader.failure().c_str());
        std::_Exit(127);
    }
    return functions;
}

}  // namespace

const CryptoLibrary& crypto() {
    static const CryptoLibrary functions = loadedOrEnd();
    return functions;
}

}  // namespace fnd
