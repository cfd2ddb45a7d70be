/*
 * Checks the requests the mall helper sends and how its promises settle, using a local server. The
 * fixture fixes the device identifiers first, so the query values are known. Most tests make a
 * call, wait until its promise has settled and then read the request as the server received it, by
 * decoded parameter or as the raw target where the escaping matters. The remaining tests cover
 * refused ids, failed answers and the base address.
 */
#include "mall/QVAPIHelperMall.h"

#include "core/YHKeychain.h"
#include "platform/foundation/Error.h"
#include "platform/kits/PushService.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "tests/mall/MallTestSupport.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using M = QVAPIHelperMall;
using Call = std::function<fnd::Promise<fnd::Json>(QVAPIHelper&)>;

class MallApiTest : public malltest::MallServerTest {
protected:
    void SetUp() override {
        MallServerTest::SetUp();
        // This stored value is what the calls are expected to send as openudid; the registration
        // id on the next line comes back as registration_id.
        YHKeychain::keyChainSave("com.quorvex.client.udid", fnd::Json("UDID-MALL"));
        kit::PushService::shared().setRegistrationIDForTesting(std::string("REG-7"));
    }
    // Sends the call against a server that answers every path; the request as received.
    std::optional<qvtest::ReceivedRequest> send(const Call& call, const std::string& path) {
        // The answer has to be in place before the call goes out.
        serve(path, R"({"status":"success","data":{}})");
        const auto promise = call(QVAPIHelper::sharedInstance());
        EXPECT_TRUE(settled(promise));
        EXPECT_TRUE(promise.outcome() && promise.outcome()->ok())
            << path << " " << (promise.outcome() && !promise.outcome()->ok() ? promise.outcome()->error().localizedDescription : "");
        // Empty when the call went to some other path, which is why callers assert on the result
        // before using it.
        return server.lastRequest(path);
    }
};

// The first eight rows must carry the three device parameters. Search carries its own parameters
// instead and must leave the device ones out. An empty id leaves the path ending in a slash, as in
// /api/home/list/.
TEST_F(MallApiTest, EveryCallSendsItsPathAndQuery) {
    // Read from the service at run time, so the expectation follows whatever identifier the test
    // device reports.
    const std::string idfa = svc::AdvertisingIdentifier::shared().advertisingIdentifier();
    const std::map<std::string, std::string> device = {
        {"registration_id", "REG-7"}, {"idfa", idfa}, {"openudid", "UDID-MALL"}};
    const struct {
        const char* name;
        Call call;
        const char* path;
        std::map<std::string, std::string> sent;
        std::vector<std::string> notSent;
    } cases[] = {
        {"home, first page", [](auto& h) { return M::fetchMallHomePageWithNextId(h, ""); }, "/api/home/list/", device, {}},
        {"home, next page", [](auto& h) { return M::fetchMallHomePageWithNextId(h, "2"); }, "/api/home/list/2", device, {}},
        {"group buying", [](auto& h) { return M::fetchMallGruopBuyingWithNextId(h, "a7"); }, "/api/tuan/list/a7", device, {}},
        {"topic", [](auto& h) { return M::fetchMallTopicListWithTopidId(h, "301"); }, "/api/topic/list/301", device, {}},
        {"product", [](auto& h) { return M::fetchMallProductsDetailWithItemId(h, "9001"); }, "/api/products/detail/9001",
         device, {}},
        {"product page", [](auto& h) { return M::fetchMallProductsDetailHTMLWithItemId(h, "9001"); },
         "/api/products/show/9001", device, {}},
        {"coupon", [](auto& h) { return M::fetchMallGruopBuyingDetailWithItemId(h, "8801"); }, "/api/tuan/detail/8801",
         device, {}},
        {"promotion", [](auto& h) { return M::fetchMallActivityDetailWithId(h, "501"); }, "/api/promotion/detail/501",
         device, {}},
        {"search", [](auto& h) { return M::searchMallProductsWithPage(h, "3", "price_asc", "青岚 球衣"); },
         "/api/search/list",
         {{"page_no", "3"}, {"sort", "price_asc"}, {"keyword", "青岚 球衣"}, {"appname", "quorvex"}},
         {"registration_id", "idfa", "openudid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = send(c.call, c.path);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method, "GET");
        // Parameters are compared decoded, so the keyword appears here as plain text; its escaping
        // has a test of its own.
        for (const auto& [key, value] : c.sent) EXPECT_EQ(request->param(key), value) << key;
        for (const auto& key : c.notSent) EXPECT_EQ(request->params.count(key), 0u) << key;
        EXPECT_EQ(request->param("_platform"), "ios");
    }
}

TEST_F(MallApiTest, WithoutAPushRegistrationTheIdIsSentEmpty) {
    kit::PushService::shared().setRegistrationIDForTesting(std::nullopt);
    const auto request = send([](auto& h) { return M::fetchMallHomePageWithNextId(h, ""); }, "/api/home/list/");
    ASSERT_TRUE(request);
    // The count separates a parameter sent empty from one that was left out, which the value alone
    // may not show.
    ASSERT_EQ(request->params.count("registration_id"), 1u);
    EXPECT_EQ(request->param("registration_id"), "");
}

TEST_F(MallApiTest, TheSearchKeywordIsEncodedOnceWithTheSpaceAsPercentTwenty) {
    const auto request = send([](auto& h) { return M::searchMallProductsWithPage(h, "1", "default", "球衣 a/b&c"); },
                              "/api/search/list");
    ASSERT_TRUE(request);
    // The raw target is searched, because decoding would hide the difference. A space becomes %20
    // and not "+", "/" stays as it is, and "&" becomes %26 so that it cannot end the value early.
    // Encoding twice would turn each "%" into %25 and fail the match.
    EXPECT_NE(request->target.find("keyword=%E7%90%83%E8%A1%A3%20a/b%26c&"), std::string::npos) << request->target;
}

// The id contains every character that could end a path segment. Escaped, "/" is %2F, "?" is %3F,
// "#" is %23 and the space is %20, followed by the literal 7.
TEST_F(MallApiTest, IdsFromOutsideStayOnePathSegment) {
    const auto promise = M::fetchMallProductsDetailWithItemId(QVAPIHelper::sharedInstance(), "../x?y#z 7");
    ASSERT_TRUE(settled(promise));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // rfind from position 0 compared with 0 is a prefix test. The closing "?" proves that the
    // query begins only after the whole id.
    EXPECT_EQ(requests[0].target.rfind("/api/products/detail/..%2Fx%3Fy%23z%207?", 0), 0u) << requests[0].target;
}

// Escaping cannot help with these ids, since dots stay as they are and a lone ".." segment means
// the parent path. The call therefore has to fail before anything is sent.
TEST_F(MallApiTest, DotIdsAreRefusedWithoutARequest) {
    for (const std::string id : {".", ".."}) {
        const auto promise = M::fetchMallProductsDetailWithItemId(QVAPIHelper::sharedInstance(), id);
        ASSERT_TRUE(settled(promise));
        ASSERT_TRUE(promise.outcome());
        EXPECT_FALSE(promise.outcome()->ok()) << id;
    }
    // Waiting for loads to end lets a late request arrive before zero is asserted.
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(server.requestCount(), 0u);
}

// A status of "fail" inside a normal answer is not an error here: the promise fulfils and the
// caller must look at the status itself. Only the HTTP 500 answer rejects, even though its body is
// valid JSON.
TEST_F(MallApiTest, AnotherStatusFulfilsAndAServerErrorRejects) {
    serve("/api/home/list/", R"({"status":"fail"})");
    const auto other = M::fetchMallHomePageWithNextId(QVAPIHelper::sharedInstance(), "");
    ASSERT_TRUE(settled(other));
    ASSERT_TRUE(other.outcome() && other.outcome()->ok());
    EXPECT_EQ(other.outcome()->value()["status"], "fail");
    serve("/api/tuan/list/", R"({"user_error":"维护中"})", 500);
    const auto failed = M::fetchMallGruopBuyingWithNextId(QVAPIHelper::sharedInstance(), "");
    ASSERT_TRUE(settled(failed));
    ASSERT_TRUE(failed.outcome());
    EXPECT_FALSE(failed.outcome()->ok());
}

TEST_F(MallApiTest, ABareDomainGetsTheProtocol) {
    // The domain is configured without a scheme, and the expected one is read from the same
    // configuration instead of being written out.
    AppConfig::sharedManager().mall = fnd::Json{{"domain", "mall.qv.quorvex.test"}};
    EXPECT_EQ(M::mallBaseUrl(), AppConfig::sharedManager().protocol + "://mall.qv.quorvex.test");
}

}  // namespace
