#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace kit {

// What the partner shops' pages and servers tell the trade kits, read with limits.

// A shop page's link that answers the kit ("tradekit://pay?item=9001"): its action and fields.
struct ShopLink {
    std::string action;  // the link's host: "pay", "cancel"
    std::map<std::string, std::string> fields;
};
// The link when its scheme is `scheme`, none otherwise (or when it is longer than a link can be).
std::optional<ShopLink> shopLinkOf(const std::string& address, const std::string& scheme);

// The orders a shop's payment answer names: {"paid": [order...], "failed": [order...]}.
struct ShopPayment {
    std::vector<std::string> paid;
    std::vector<std::string> failed;
};

// Asks the shop to pay (a GET of `address`); `done` gets the orders or the failure on the main
// loop: the transport's own error, or one in `errorDomain` with `errorCode` and `errorText` for
// an answer that is not a payment answer.
void requestShopPayment(const std::string& address, const std::string& errorDomain, long errorCode,
                        const std::string& errorText,
                        std::function<void(const std::optional<ShopPayment>&, const std::optional<fnd::Error>&)> done);

// Another program (the partner's) opens the app at `address` after `delay` seconds.
void returnToAppAfter(double delay, const std::string& address);

// Percent-escapes a query value.
std::string shopQueryValue(const std::string& text);
// An id as one path segment: letters, digits, "-" and "_" stay, every other byte is escaped (so
// an id cannot name another page of the shop).
std::string shopPathSegment(const std::string& text);

}  // namespace kit
