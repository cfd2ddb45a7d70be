/*
 * Looks up a shop address and a return scheme for each of two partners and configures their kits
 * where both are set. The partners are independent: a missing value for one does not hold back the
 * other.
 */
#include "program/PartnerKits.h"

#include "core/HostTable.h"
#include "net/ServiceKeys.h"
#include "platform/kits/SecondTradeKit.h"
#include "platform/kits/TradeKit.h"

namespace {

// The settings when both the shop and the scheme are set.
std::optional<kit::TradeKitSettings> settingsOf(const char* shopHost, const char* schemeKey) {
    kit::TradeKitSettings settings{HostTable::shared().host(shopHost), ServiceKeys::value(schemeKey)};
    // An empty string counts as unset, so a shop without a scheme is treated like neither.
    if (settings.shopAddress.empty() || settings.returnScheme.empty()) return std::nullopt;
    return settings;
}

}  // namespace

void configurePartnerKits() {
    if (const auto first = settingsOf("partnerShop", "tradeKitReturnScheme")) {
        kit::TradeKit::shared().configure(*first);
        kit::TradeLoginKit::shared().configure(*first);
    }
    if (const auto second = settingsOf("secondPartnerShop", "secondTradeKitReturnScheme")) {
        kit::SecondTradeKit::shared().configure(*second);
    }
}
