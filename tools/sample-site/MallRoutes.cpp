/*
 * Answers the mall's product search from a fixed table. searchReply filters the products by
 * keyword, sorts what is left, cuts out one page and writes it as JSON; nothing is kept between
 * requests.
 */
#include "MallRoutes.h"

#include "SiteNumbers.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kMallHost = "mall.qv.quorvex.test";
constexpr const char* kMallPictures = "http://img.qvcdn.quorvex.test/mall/";
constexpr long kSearchPageSize = 4;
// Keeps (page - 1) * kSearchPageSize below half of the long long range, so a huge page number
// cannot overflow the offset.
constexpr long long kMostSearchPages = std::numeric_limits<long long>::max() / kSearchPageSize / 2;

struct SampleProduct {
    const char* id;
    const char* title;
    const char* type;
    double price;
    long sold;
};

// The searchable products, in the order the default sort keeps.
const SampleProduct kProducts[] = {
    {"9001", "青岚飞鹰2026主场球衣", "product", 199, 1203}, {"9006", "赤焰城客场球衣", "product", 189, 530},
    {"9008", "青岚飞鹰训练球衣", "product", 129, 312},      {"8801", "青岚飞鹰球衣 限时团购", "tuan", 169, 2100},
    {"9010", "复古经典球衣", "product", 259, 45},           {"9009", "星河联赛官方比赛用球", "product", 299, 58},
    {"9007", "看台围巾", "product", 59, 77},
};

// `index` is the product's place in kProducts, not in the results, so its picture stays the same
// under any filter or sort. Four pictures repeat: indexes 0 and 4 both use product-1.
Json productJson(const SampleProduct& product, long index) {
    char price[32];
    std::snprintf(price, sizeof price, "¥%.2f", product.price);
    return Json{{"id", product.id},
                {"title", product.title},
                {"type", product.type},
                {"pict_url", std::string(kMallPictures) + "product-" + std::to_string(index % 4 + 1) + ".png"},
                {"m_price", price},
                {"sale_num", "已售" + std::to_string(product.sold) + "件"},
                {"icon_text", "月销" + std::to_string(product.sold)},
                {"icon_url", std::string(kMallPictures) + "search-mark.png"},
                {"mall_icon", std::string(kMallPictures) + "source-icon.png"},
                {"product_url", std::string("http://mall.qv.quorvex.test/product/item/") + product.id}};
}

// A missing parameter and an empty one look the same to the caller.
std::string parameter(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

void searchReply(const httplib::Request& request, httplib::Response& response) {
    const std::string keyword = parameter(request, "keyword");
    // This keyword gets a success reply with no "list" key at all, whereas a keyword that finds
    // nothing gets an empty list.
    if (keyword == "无列表") {
        replyJson(response, R"({"status":"success","data":{}})");
        return;
    }
    std::vector<std::pair<SampleProduct, long>> found;
    long index = 0;
    for (const auto& product : kProducts) {
        // An empty keyword keeps every product.
        if (keyword.empty() || std::string(product.title).find(keyword) != std::string::npos)
            found.emplace_back(product, index);
        // Counts skipped products too, so the index remains the place in the table.
        ++index;
    }
    const std::string sort = parameter(request, "sort");
    const auto by = [&](auto key) {
        // A stable sort leaves products with equal keys in table order. The comparisons passed in
        // must be strict, as the standard algorithm requires.
        std::stable_sort(found.begin(), found.end(), [&](const auto& a, const auto& b) { return key(a.first, b.first); });
    };
    // An unknown or empty sort word matches none of the three and leaves the table order.
    if (sort == "volume") by([](const SampleProduct& a, const SampleProduct& b) { return a.sold > b.sold; });
    if (sort == "price_desc") by([](const SampleProduct& a, const SampleProduct& b) { return a.price > b.price; });
    if (sort == "price_asc") by([](const SampleProduct& a, const SampleProduct& b) { return a.price < b.price; });
    // Past the last whole page the list is empty anyway; the bound keeps the offset within range.
    const long long page = clampedNumber(parameter(request, "page_no"), 1, kMostSearchPages);
    Json list = Json::array();
    // Pages count from 1. With all seven products found, page 2 starts at 4 and holds three, and
    // page 3 starts at 8 and is empty.
    const auto first = static_cast<std::size_t>((page - 1) * kSearchPageSize);
    for (std::size_t i = first; i < found.size() && i < first + kSearchPageSize; ++i)
        list.push_back(productJson(found[i].first, found[i].second));
    replyJson(response, Json{{"status", "success"}, {"data", {{"list", list}}}}.dump());
}

}  // namespace

std::vector<DynamicRoute> mallRoutes() {
    return {{kMallHost, "/api/search/list",
             [](const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts&) {
                 searchReply(request, response);
             },
             nullptr, nullptr}};
}

}  // namespace site
