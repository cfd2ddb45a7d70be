/*
 * Passes addresses that are not remote web ones at once; otherwise looks up the lowercased host,
 * so capitals make no difference.
 */
#include "core/AppNamedAddresses.h"

#include "core/HostTable.h"
#include "platform/foundation/net/LocalHosts.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/Unicode.h"

bool isAddressTheAppNames(const fnd::Url& url) {
    return !fnd::isRemoteWebAddress(url) || HostTable::shared().namesHost(fnd::lowercased(url.host()));
}
