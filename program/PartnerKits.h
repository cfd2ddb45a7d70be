#pragma once

// Gives the partner shops' kit stand-ins their shops (resources/hosts.json: "partnerShop",
// "secondPartnerShop") and the app's return schemes (the service keys "tradeKitReturnScheme",
// "secondTradeKitReturnScheme"), so that they show the shops' pages. A kit whose shop or scheme
// is not set stays unconfigured (it shows nothing).
void configurePartnerKits();
