/*
 * Serves two shops' payments and, for the first, coupon pages, an order list and a partner login.
 * shopRoutes reads both goods lists once and shares them read-only with the route lambdas, while
 * one ShopOrders store serves both shops. A payment looks up its item, adds an order numbered with
 * the shop's prefix and answers with that number; the order page later picks its orders by the
 * same prefix. The login page hands out a code that the token call exchanges for the account name.
 */
#include "ShopRoutes.h"

#include "UserCentreRoutes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace site {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kShopHost = "shop.quorvex.test";
constexpr const char* kMartHost = "mart.quorvex.test";
constexpr const char* kLoginCode = "qv-shop-code";
constexpr const char* kShopAccountNick = "看台球迷";
// Limits on what a request may make the shop keep or echo.
constexpr std::size_t kMaxIdLength = 32;
constexpr std::size_t kMaxRedirectLength = 200;
constexpr std::size_t kMaxStateLength = 64;
constexpr std::size_t kMaxOrders = 1000;

// The price is a text that is shown as it stands; nothing here calculates with it.
struct Item {
    std::string id;
    std::string title;
    std::string price;
    bool soldOut = false;
};

// A shop's goods, from its content folder's items.json ([{"id", "title", "price", "sold_out"}]).
std::vector<Item> readItems(const std::string& host) {
    std::ifstream file(std::string(QV_SAMPLE_SITE_CONTENT) + "/" + host + "/items.json");
    // Parsing without exceptions turns a missing or broken file into a value that is no array, so
    // the shop then has no goods but the site still starts.
    const Json list = Json::parse(file, nullptr, false);
    std::vector<Item> items;
    for (const auto& entry : list.is_array() ? list : Json::array()) {
        // value() throws on anything but an object, so other entries are passed over.
        if (!entry.is_object()) continue;
        // An absent key takes its default. An entry left with an empty id can never be bought,
        // because itemNamed refuses the empty id.
        items.push_back({entry.value("id", ""), entry.value("title", ""), entry.value("price", ""),
                         entry.value("sold_out", false)});
    }
    return items;
}

// Returns a copy of the first item with this id, so of two entries with one id the later is never
// found. Empty and overlong ids are turned away before the search.
std::optional<Item> itemNamed(const std::vector<Item>& items, const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength) return std::nullopt;
    for (const auto& item : items) {
        if (item.id == id) return item;
    }
    return std::nullopt;
}

// Holds its own copy of the item, taken when the order was made.
struct Order {
    std::string number;
    Item item;
    int state = 0;  // 2 paid, waiting for delivery; 5 closed
};

std::string stateText(int state) {
    switch (state) {
    case 1: return "待付款";
    case 2: return "待发货";
    case 3: return "待收货";
    case 4: return "待评价";
    // Covers 5 as well as any number without a text of its own.
    default: return "交易关闭";
    }
}

// The run's orders of both shops.
class ShopOrders {
public:
    // The limit check, the numbering and the insertion share one lock, so two payments cannot get
    // the same number. The count runs over both shops: a first order "S10001" may be followed by
    // "M10002". Orders are not removed, so the last one possible ends in 11000, and after it
    // nothing is returned.
    std::optional<Order> add(const std::string& prefix, const Item& item, int state) {
        std::lock_guard lock(mutex_);
        if (orders_.size() >= kMaxOrders) return std::nullopt;
        Order order{prefix + std::to_string(10001 + orders_.size()), item, state};
        orders_.push_back(order);
        return order;
    }
    // Returns copies, so the caller can build its page without holding the lock.
    std::vector<Order> newestFirst(const std::string& prefix) const {
        std::lock_guard lock(mutex_);
        std::vector<Order> list;
        for (auto it = orders_.rbegin(); it != orders_.rend(); ++it) {
            // rfind with position 0 only matches at the start, which makes it a prefix test.
            if (it->number.rfind(prefix, 0) == 0) list.push_back(*it);
        }
        return list;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Order> orders_;
};

// Escapes the title but puts `body` in as it is: callers must escape the texts they build into it.
void replyHtml(httplib::Response& response, const std::string& title, const std::string& body, int status = 200) {
    response.status = status;
    response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + escapeHtml(title) +
                             "</title><style>body{font-family:sans-serif;margin:12px;color:#333}"
                             ".row{border-bottom:1px solid #eee;padding:8px 0}.state{color:#ff5000}"
                             "a.button{display:inline-block;padding:8px 16px;margin:6px 8px 0 0;background:#ff5000;"
                             "color:#fff;text-decoration:none}a.plain{background:#ccc;color:#333}</style></head><body>" +
                             body + "</body></html>",
                         "text/html; charset=utf-8");
}

// The two shops differ only in the goods, the parameter naming the item and the order prefix. A
// sold-out item still makes an order, in state 5, and its number is then answered under "failed"
// rather than "paid".
void answerPay(const httplib::Request& request, httplib::Response& response, const std::vector<Item>& items,
               ShopOrders& orders, const char* idParameter, const char* prefix) {
    const auto item = itemNamed(items, requestParam(request, idParameter));
    if (!item) return replyJson(response, Json{{"error", "没有这件商品"}}.dump(), 404);
    const auto order = orders.add(prefix, *item, item->soldOut ? 5 : 2);
    if (!order) return replyJson(response, Json{{"error", "订单太多"}}.dump(), 503);
    const Json numbers = Json::array({order->number});
    replyJson(response, Json{{"paid", item->soldOut ? Json::array() : numbers},
                             {"failed", item->soldOut ? numbers : Json::array()}}
                            .dump());
}

// The number of a query value ("" and anything else but one digit: 0).
int digitOf(const std::string& text) { return text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0])) ? text[0] - '0' : 0; }

void answerOrders(const httplib::Request& request, httplib::Response& response, const ShopOrders& orders) {
    const int state = digitOf(requestParam(request, "state"));
    // Without a usable state everything is listed. State 5 has no tab but still filters, giving
    // the closed orders; 7 matches none and gives the empty notice.
    const bool all = requestParam(request, "all") == "1" || state == 0;
    std::string body = "<h2>我的订单</h2><p>";
    for (int tab = 0; tab <= 4; ++tab) {
        const std::string name = tab == 0 ? "全部" : stateText(tab);
        body += (tab == state ? "<b>" + name + "</b>" : name) + " ";
    }
    body += "</p>";
    std::size_t shown = 0;
    // Only the first shop's orders carry "S", so those of the second never show here.
    for (const auto& order : orders.newestFirst("S")) {
        if (!all && order.state != state) continue;
        body += "<div class=\"row\"><p>订单号 " + escapeHtml(order.number) + "</p><p>" + escapeHtml(order.item.title) +
                "</p><p>" + escapeHtml(order.item.price) + " <span class=\"state\">" + stateText(order.state) +
                "</span></p></div>";
        ++shown;
    }
    if (shown == 0) body += "<p>暂无订单</p>";
    replyHtml(response, "我的订单", body);
}

// An app's login return address: "SCHEME://login", the scheme of letters, digits, "+", "-", ".".
bool isLoginReturn(const std::string& address) {
    const auto separator = address.find("://login");
    if (address.size() > kMaxRedirectLength || separator == std::string::npos || separator == 0 ||
        address.size() != separator + 8 || !std::isalpha(static_cast<unsigned char>(address[0])))
        return false;
    for (std::size_t i = 0; i < separator; ++i) {
        // The character tests are only defined for unsigned char values, and a plain char may be
        // negative.
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

void answerShopAuthorize(const httplib::Request& request, httplib::Response& response) {
    const std::string redirect = requestParam(request, "redirect_uri");
    const std::string state = requestParam(request, "state");
    if (!isLoginReturn(redirect) || state.size() > kMaxStateLength)
        return replyHtml(response, "授权失败", "<p>redirect_uri 无效</p>", 400);
    // The checked address ends in "login" and so has no query yet, which is why "?" can be added
    // directly. The state is escaped so that an "&" in it cannot start another parameter.
    const std::string back = redirect + "?state=" + urlEscaped(state);
    replyHtml(response, "授权登录",
              "<h2>看台商城 授权登录</h2><p>看台 请求使用你的商城账号 " + std::string(kShopAccountNick) +
                  " 登录</p><p><a class=\"button\" href=\"" + escapeHtml(back + "&code=" + kLoginCode) +
                  "\">同意授权</a><a class=\"button plain\" href=\"" + escapeHtml(back + "&error=access_denied") +
                  "\">拒绝</a></p>");
}

// The code is the constant that the authorisation page hands out. It is not used up, so the same
// code can be exchanged again.
void answerToken(const httplib::Request& request, httplib::Response& response) {
    if (requestParam(request, "code") != kLoginCode) return replyJson(response, Json{{"error", "invalid_code"}}.dump(), 400);
    replyJson(response, Json{{"nick", kShopAccountNick}}.dump());
}

// A coupon's page: the item at its coupon price, paid like the item's own page.
void answerCoupon(const std::string& id, httplib::Response& response, const std::vector<Item>& items) {
    // A coupon's id is an item's id, so the same lookup serves both.
    const auto item = itemNamed(items, id);
    if (!item) return replyHtml(response, "优惠券", "<h2>优惠券已领完</h2><p>去看看其他商品吧</p>", 404);
    replyHtml(response, item->title,
              "<h2>" + escapeHtml(item->title) + "</h2><p>领券后 " + escapeHtml(item->price) +
                  "</p><p><a class=\"button\" href=\"tradekit://pay?item=" + escapeHtml(item->id) +
                  "\">确认付款</a><a class=\"button plain\" href=\"tradekit://cancel?item=" + escapeHtml(item->id) +
                  "\">取消</a></p>");
}

}  // namespace

std::vector<DynamicRoute> shopRoutes() {
    // Every route that captures the pointer keeps the store alive. Each call of shopRoutes starts
    // with an empty store and reads the goods again.
    const auto orders = std::make_shared<ShopOrders>();
    const auto shopItems = std::make_shared<const std::vector<Item>>(readItems(kShopHost));
    const auto martItems = std::make_shared<const std::vector<Item>>(readItems(kMartHost));
    return {
        {kShopHost, "/api/pay",
         [orders, shopItems](const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts&) {
             answerPay(request, response, *shopItems, *orders, "item", "S");
         }},
        {kShopHost, "/coupon/*",
         [shopItems](const httplib::Request&, httplib::Response& response, const DynamicRoute::Parts& parts) {
             // The part that "*" matched, here the coupon's id.
             answerCoupon(parts.at(0), response, *shopItems);
         }},
        {kShopHost, "/orders",
         [orders](const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts&) {
             answerOrders(request, response, *orders);
         }},
        {kShopHost, "/oauth/authorize",
         [](const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts&) {
             answerShopAuthorize(request, response);
         }},
        {kShopHost, "/oauth/token",
         [](const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts&) {
             answerToken(request, response);
         }},
        {kMartHost, "/api/pay",
         [orders, martItems](const httplib::Request& request, httplib::Response& response, const DynamicRoute::Parts&) {
             answerPay(request, response, *martItems, *orders, "sku", "M");
         }},
    };
}

}  // namespace site
