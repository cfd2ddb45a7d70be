#pragma once

namespace fnd {
class Url;
}  // namespace fnd

// Whether the app itself names an address, so that a request there keeps the reach of the app's
// own requests: its host is written as a loopback host (the app's own local servers live there)
// or the host table names it (resources/hosts.json). Any other address (one a page, a push, a
// banner or a stranger chose) is outside content: its transfers reach no address of this machine
// or a private network, judged where each connection goes. A host that a connect-to entry
// places goes where the entry says in any case.
bool isAddressTheAppNames(const fnd::Url& url);
