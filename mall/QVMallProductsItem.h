#pragma once

#include "platform/foundation/JsonFwd.h"

#include <string>

// One mall product.
struct QVMallProductsItem {
    std::string coupon_url;
    std::string title;
    std::string pict_url;

    // Absent or non-text values read as "".
    static QVMallProductsItem fromJson(const fnd::Json& dictionary);
};
