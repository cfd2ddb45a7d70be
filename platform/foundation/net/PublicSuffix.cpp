#include "platform/foundation/net/PublicSuffix.h"

#include <libpsl.h>


namespace fnd {

namespace {

// The system's current list when it has one, else the list built into the library. Loaded once;
// read-only afterwards, so it may be asked from any thread. Never freed: transfers on worker
// threads may still store cookies while the process exits.
const psl_ctx_t* suffixList() {
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

}  // namespace

bool isPublicSuffix(std::string_view domain) {
    const auto* list = suffixList();
    if (!list) return false;
    return psl_is_public_suffix(list, std::string(domain).c_str()) != 0;
}

std::string registrableDomain(std::string_view domain) {
    const std::string name(domain);
    const auto* list = suffixList();
    const char* registrable = list ? psl_registrable_domain(list, name.c_str()) : nullptr;
    return registrable ? std::string(registrable) : name;
}

}  // namespace fnd
