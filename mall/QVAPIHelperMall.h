#pragma once

#include "net/QVAPIHelper.h"

#include <string>

// The mall calls of the promise client.
struct QVAPIHelperMall {
    // GET "/api/tuan/detail/<item id>" on the mall domain with the default query parameters;
    // the id is percent-encoded into the path.
    static fnd::Promise<fnd::Json> fetchMallGruopBuyingDetailWithItemId(QVAPIHelper& helper, const std::string& itemId);
};
