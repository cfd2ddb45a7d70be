#include "platform/foundation/crypto/CryptoProviders.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/crypto/CryptoLibrary.h"

#include <memory>

namespace fnd {

namespace {

// The two providers, loaded for the life of the process. Loading one by hand stops OpenSSL from
// loading "default" by itself, so both are loaded. Built on first use, after OpenSSL has set up
// its own exit clean-up, so this one runs first at exit and hands the providers back in time.
class CryptoProviders {
public:
    static CryptoProviders& shared() {
        static CryptoProviders providers;
        return providers;
    }

    bool hasLegacy() const { return legacy_ != nullptr; }

    ~CryptoProviders() = default;

    CryptoProviders(const CryptoProviders&) = delete;
    CryptoProviders& operator=(const CryptoProviders&) = delete;

private:
    CryptoProviders()
        : standard_(crypto().OSSL_PROVIDER_load(nullptr, "default")),
          legacy_(crypto().OSSL_PROVIDER_load(nullptr, "legacy")) {
        if (!standard_) log("crypto: the OpenSSL default provider did not load");
        if (!legacy_) log("crypto: the OpenSSL legacy provider did not load; DES is unavailable");
    }

    struct Unload {
        void operator()(OSSL_PROVIDER* provider) const { crypto().OSSL_PROVIDER_unload(provider); }
    };

    const std::unique_ptr<OSSL_PROVIDER, Unload> standard_;
    const std::unique_ptr<OSSL_PROVIDER, Unload> legacy_;
};

}  // namespace

bool ensureCryptoProviders() { return CryptoProviders::shared().hasLegacy(); }

}  // namespace fnd
