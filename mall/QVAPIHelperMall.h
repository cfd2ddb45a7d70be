#pragma once

#include "net/QVAPIHelper.h"

#include <string>

// The mall calls of the promise client: GETs on the configuration's mall domain (read afresh
// for every call), each resolving with the parsed JSON reply. The id or cursor that ends a
// path is percent-encoded as one path segment; "." and ".." are refused (the promise is
// rejected with a bad-URL error), so an id from a link or a push cannot reach another path.
struct QVAPIHelperMall {
    // The device parameters sent with every path call: `registration_id` (the push client's id,
    // "" while it has none), `idfa` and `openudid`.
    static fnd::Json params();

    // "/api/home/list/<next id>"; the first page has an empty next id.
    static fnd::Promise<fnd::Json> fetchMallHomePageWithNextId(QVAPIHelper& helper, const std::string& nextId);
    // "/api/tuan/list/<next id>".
    static fnd::Promise<fnd::Json> fetchMallGruopBuyingWithNextId(QVAPIHelper& helper, const std::string& nextId);
    // "/api/topic/list/<topic id>".
    static fnd::Promise<fnd::Json> fetchMallTopicListWithTopidId(QVAPIHelper& helper, const std::string& topicId);
    // "/api/search/list" with `page_no`, `sort` and `keyword` only; the keyword is passed raw
    // (the client encodes it once).
    static fnd::Promise<fnd::Json> searchMallProductsWithPage(QVAPIHelper& helper, const std::string& page,
                                                              const std::string& sort, const std::string& keyword);
    // "/api/products/detail/<item id>".
    static fnd::Promise<fnd::Json> fetchMallProductsDetailWithItemId(QVAPIHelper& helper, const std::string& itemId);
    // "/api/products/show/<item id>".
    static fnd::Promise<fnd::Json> fetchMallProductsDetailHTMLWithItemId(QVAPIHelper& helper,
                                                                         const std::string& itemId);
    // "/api/tuan/detail/<item id>".
    static fnd::Promise<fnd::Json> fetchMallGruopBuyingDetailWithItemId(QVAPIHelper& helper, const std::string& itemId);
    // "/api/promotion/detail/<promotion id>".
    static fnd::Promise<fnd::Json> fetchMallActivityDetailWithId(QVAPIHelper& helper, const std::string& activityId);

    // The mall domain with its scheme (a bare host gets the configured protocol).
    static std::string mallBaseUrl();
    // `id` as one path segment; none for "." and "..".
    static std::optional<std::string> pathSegment(const std::string& id);
};
