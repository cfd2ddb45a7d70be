/*
 * Reads what a shop page or server sends and builds the addresses sent back. shopLinkOf splits a
 * page's link into an action and fields, requestShopPayment fetches an address and reduces the
 * reply to paid and failed orders or an error, and returnToAppAfter reopens the app after a delay.
 * Input is held to fixed limits, and a payment reply that breaks one is refused whole, not
 * trimmed.
 */
#include "platform/kits/ShopAnswers.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/FormEncoding.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/kits/UrlScheme.h"
#include "platform/ui/app/Application.h"

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

// Limits on what a shop may send.
constexpr std::size_t kMaxLinkLength = 2048;
// Applied twice: while the body arrives and again in paymentOf.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
// Counts for each list separately, so paid and failed may hold 100 orders each.
constexpr std::size_t kMaxOrders = 100;
constexpr std::size_t kMaxOrderLength = 64;
constexpr double kShopTimeout = 15;
// How the partner's own program is named when it hands the user back.
constexpr const char* kPartnerApplication = "partner.shop";

// The texts of a list of order numbers; none when it is not one within the limits.
std::optional<std::vector<std::string>> ordersOf(const fnd::Json& answer, const char* key) {
    const auto list = answer.find(key);
    // A missing key is an empty list, not a failure; paymentOf decides whether both may be empty.
    if (list == answer.end()) return std::vector<std::string>{};
    if (!list->is_array() || list->size() > kMaxOrders) return std::nullopt;
    std::vector<std::string> orders;
    for (const auto& order : *list) {
        // One bad entry refuses the whole answer, so no partial list is reported. The length is in
        // bytes.
        if (!order.is_string() || order.get<std::string>().empty() || order.get<std::string>().size() > kMaxOrderLength)
            return std::nullopt;
        orders.push_back(order.get<std::string>());
    }
    return orders;
}

std::optional<ShopPayment> paymentOf(int status, const std::string& data) {
    if (status != 200 || data.size() > kMaxAnswerBytes) return std::nullopt;
    // Text that does not parse becomes a null value, which the object check then refuses.
    const fnd::Json answer = fnd::parseJson(data).value_or(fnd::Json());
    if (!answer.is_object()) return std::nullopt;
    auto paid = ordersOf(answer, "paid");
    auto failed = ordersOf(answer, "failed");
    // {"paid":["7"]} passes with no failed orders, while {} is refused because it reports nothing.
    if (!paid || !failed || (paid->empty() && failed->empty())) return std::nullopt;
    return ShopPayment{std::move(*paid), std::move(*failed)};
}

}  // namespace

std::optional<ShopLink> shopLinkOf(const std::string& address, const std::string& scheme) {
    if (address.size() > kMaxLinkLength || !hasUrlScheme(address, scheme)) return std::nullopt;
    const auto url = fnd::Url::parse(address);
    if (!url) return std::nullopt;
    ShopLink link{url->host(), {}};
    std::string query = url->query().value_or("");
    std::size_t start = 0;
    while (start <= query.size() && !query.empty()) {
        // The last pair has no "&", and clamping to the size is what ends the loop: for "a=1&b=2"
        // end is 3, then 7, and start becomes 8. Unclamped, npos + 1 would wrap to 0 and start
        // over.
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        const auto name = fnd::percentDecode(pair.substr(0, equals));
        const auto value = equals == std::string::npos ? std::optional<std::string>("") : fnd::percentDecode(pair.substr(equals + 1));
        // A pair that cannot be decoded or has no name is skipped and the rest kept. A name
        // without "=" gets an empty value, and a repeated name keeps its last one.
        if (name && value && !name->empty()) link.fields[*name] = *value;
        start = end + 1;
    }
    return link;
}

void requestShopPayment(const std::string& address, const std::string& errorDomain, long errorCode,
                        const std::string& errorText,
                        std::function<void(const std::optional<ShopPayment>&, const std::optional<fnd::Error>&)> done) {
    const auto url = fnd::Url::parse(address);
    const fnd::Error refused{errorDomain, errorCode, errorText, nullptr};
    if (!url) {
        // Posted, so the caller is not called back before this function returns.
        fnd::RunLoop::main().post([done, refused] { done(std::nullopt, refused); });
        return;
    }
    const auto task = fnd::UrlSession::dataTask(
        fnd::UrlRequest(*url, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, kShopTimeout),
        [done, refused](const fnd::UrlResponse& response, const std::string& data, const std::optional<fnd::Error>& error) {
            // An answer past its bound is no payment answer: it is refused as one.
            const bool tooLong = error && error->code == fnd::kUrlErrorDataLengthExceedsMaximum;
            // Other transport errors reach the caller unchanged; the caller's own error text is
            // for unusable answers and addresses.
            if (error && !tooLong) return done(std::nullopt, error);
            const auto payment = tooLong ? std::optional<ShopPayment>() : paymentOf(response.statusCode, data);
            if (!payment) return done(std::nullopt, refused);
            done(payment, std::nullopt);
        });
    // Read as it arrives up to the bound, not whole before its size is looked at.
    task->setMaximumBodyBytes(kMaxAnswerBytes);
    // The bound above has to be set before the task starts.
    task->resume();
}

void returnToAppAfter(double delay, const std::string& address) {
    fnd::RunLoop::main().postAfter(delay, [address] {
        ui::Application::sharedApplication().openURLFromSourceApplication(address, kPartnerApplication);
    });
}

std::string shopQueryValue(const std::string& text) { return fnd::formEncodeComponent(text); }

std::string shopPathSegment(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, since isalnum is undefined for negative values and the shift below must give an
    // index from 0 to 15.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high half comes first: "/" is 0x2F, so it becomes "%2F". Multi-byte characters
            // are handled byte by byte.
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

}  // namespace kit
