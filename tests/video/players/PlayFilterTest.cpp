// The play-address filter against a loopback server, with real requests loading at once on the
// URL loading threads.

#include "video/QVHTTPFilterHelper.h"
#include "video/QVPlayConfigModel.h"

#include "core/AppConfig.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/text/StringFunctions.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/RefusingPort.h"
#include "tests/support/net/ReplyGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

// The URL loading system's threads, on which held requests wait.
constexpr int kLoadingThreads = 4;

std::shared_ptr<QVPlayConfigModel> rule(const std::string& type, const std::string& domain, const std::string& preStr,
                                        const std::string& o = "preroll", const std::string& r = "none",
                                        const std::string& playmode = "adv_compatible") {
    auto model = std::make_shared<QVPlayConfigModel>();
    model->type = type;
    model->domain = domain;
    model->playmode = playmode;
    model->data = {preStr, o, r};
    return model;
}

TEST(PlayFilterRulesTest, TheFirstRuleWhoseFourTestsHoldApplies) {
    const std::vector<std::shared_ptr<QVPlayConfigModel>> rules{
        rule("dianbo", "player.quorvex.test", "/playinfo/", "a", "b", "plain"),
        rule("dianbo", "player.quorvex.test", "/playinfo/", "first"),
        rule("dianbo", "player.quorvex.test", "/playinfo/", "second"),
        rule("quorvex", "live.quorvex.test", "/info/", "live"),
    };
    struct Case {
        std::string type;
        std::string address;
        std::string replaced;  // "" when no rule applies
    };
    const std::vector<Case> cases{
        {"dianbo", "http://player.quorvex.test/playinfo/1.json", "first"},
        {"dianbo", "http://player.quorvex.test/other/1.json", ""},
        {"quorvex", "http://player.quorvex.test/playinfo/1.json", ""},
        {"dianbo", "http://live.quorvex.test/info/1.json", ""},
        {"quorvex", "http://live.quorvex.test/info/1.json", "live"},
        {"dianbo", "http://PLAYER.quorvex.test/playinfo/1.json", ""},
    };
    for (const auto& c : cases) {
        const auto applied = QVHTTPFilterHelper::ruleFor(rules, c.type, c.address);
        EXPECT_EQ(applied ? applied->data.o : std::string(), c.replaced) << c.type << " " << c.address;
    }
}

// The filter's own fetch carries the program's user agent; the loads a test makes carry none. On a
// loaded machine either can reach the server first.
bool isOwnFetch(const qvtest::ReceivedRequest& request) {
    return std::any_of(request.headers.begin(), request.headers.end(),
                       [](const auto& header) { return fnd::asciiLowercased(header.first) == "user-agent"; });
}

class PlayFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.route("GET", "/playinfo/a.json", [this](const qvtest::ReceivedRequest&) {
            ++served;
            qvtest::Reply reply = qvtest::Reply::json(R"({"ad_mode":"preroll","again":"preroll"})");
            reply.headers.emplace_back("X-Play-Info", "1");
            reply.encoding = qvtest::Reply::Encoding::Gzip;
            return reply;
        });
        filter().setType("dianbo");
    }
    void TearDown() override { EXPECT_TRUE(qvtest::waitForLoadsToEnd()); }

    static QVHTTPFilterHelper& filter() { return QVHTTPFilterHelper::sharedInstance(); }
    void useRules(std::vector<std::shared_ptr<QVPlayConfigModel>> rules) {
        AppConfig::sharedManager().play_configs = std::move(rules);
    }
    void start(int times = 1) {
        for (int i = 0; i < times; ++i) filter().startHTTPFilter();
        ASSERT_TRUE(qvtest::runUntil([] { return fnd::UrlInterception::shared().hasRules(); }));
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    }
    // Starts `count` loads of the address at once.
    std::vector<std::shared_ptr<qvtest::LoadResult>> loads(const std::string& address, int count) {
        std::vector<std::shared_ptr<qvtest::LoadResult>> results;
        for (int i = 0; i < count; ++i) {
            auto result = std::make_shared<qvtest::LoadResult>();
            auto task = fnd::UrlSession::dataTask(
                qvtest::requestFor(address),
                [result](const fnd::UrlResponse& response, const std::string& data, const std::optional<fnd::Error>& error) {
                    result->finished = true;
                    result->response = response;
                    result->data = data;
                    result->error = error;
                });
            task->resume();
            results.push_back(result);
        }
        return results;
    }
    // Lets the filter's delayed fetch start once a request is held, then waits for the loads.
    static bool finish(const std::vector<std::shared_ptr<qvtest::LoadResult>>& results) {
        if (!qvtest::runUntil([] { return !filter().isFirst(); }, 20)) return false;
        qvtest::advance(0.2);
        return qvtest::runUntil([&] {
            for (const auto& result : results) {
                if (!result->finished) return false;
            }
            return true;
        });
    }

    // Loads that could not be held with the first (every loading thread was holding one) are
    // held in a cycle of their own: each cycle's fetch is let start, and the clock moves no
    // further, so that no rule is taken away while loads are still to be held.
    static bool finishAll(const std::vector<std::shared_ptr<qvtest::LoadResult>>& results) {
        const auto allFinished = [&] {
            for (const auto& result : results) {
                if (!result->finished) return false;
            }
            return true;
        };
        const auto finishedCount = [&] {
            return static_cast<int>(std::count_if(results.begin(), results.end(), [](const auto& r) { return r->finished; }));
        };
        // A cycle's fetch starts once every loading thread holds a request, or every load left is held.
        const auto cycleFull = [&] {
            const bool fetchWaiting = !filter().isFirst() && !filter().isSelfRequest();
            const int held = filter().heldRequests();
            return fetchWaiting && held > 0 &&
                   (held == kLoadingThreads || held + finishedCount() == static_cast<int>(results.size()));
        };
        for (int cycle = 0; cycle < 5 && !allFinished(); ++cycle) {
            if (!qvtest::runUntil([&] { return allFinished() || cycleFull(); })) return false;
            if (allFinished()) break;
            qvtest::advance(0.2);  // the cycle's fetch starts
            if (!qvtest::runUntil([&] { return !filter().isSelfRequest(); })) return false;
        }
        return allFinished();
    }

    qvtest::LoopbackServer server;
    std::atomic<int> served{0};
};

TEST_F(PlayFilterTest, FiveRequestsAtOnceAreAllAnsweredWithTheRewrittenText) {
    useRules({rule("dianbo", "127.0.0.1", "/playinfo/")});
    start();
    const auto results = loads(server.url("/playinfo/a.json"), 5);
    ASSERT_TRUE(finishAll(results));
    // Four loading threads: four requests are held in the first cycle, the fifth in a second.
    EXPECT_GE(served, 1);
    EXPECT_LE(served, 2) << "one own fetch per cycle";
    const std::string rewritten = R"({"ad_mode":"none","again":"none"})";
    for (const auto& result : results) {
        EXPECT_FALSE(result->error);
        EXPECT_EQ(result->response.statusCode, 200);
        EXPECT_EQ(result->data, rewritten);
        EXPECT_EQ(result->response.valueForHeader("X-Play-Info"), "1");
        EXPECT_FALSE(result->response.valueForHeader("Content-Encoding"));
        EXPECT_EQ(result->response.valueForHeader("Content-Length"), std::to_string(rewritten.size()));
    }
    EXPECT_TRUE(filter().isFirst());
    EXPECT_FALSE(filter().isSelfRequest());
    qvtest::advance(0.3);
    EXPECT_FALSE(fnd::UrlInterception::shared().hasRules());
}

TEST_F(PlayFilterTest, WithoutAReplacementTheFetchedTextIsPassedOnUnchanged) {
    useRules({rule("dianbo", "127.0.0.1", "/playinfo/", "", "none")});
    start();
    const auto results = loads(server.url("/playinfo/a.json"), 1);
    ASSERT_TRUE(finish(results));
    EXPECT_EQ(results[0]->data, R"({"ad_mode":"preroll","again":"preroll"})");
    EXPECT_EQ(filter().jsonStr(), results[0]->data);
    EXPECT_EQ(filter().HTTPHeaders().value("X-Play-Info", ""), "1");
    // The rules go a quarter of a second after the answer.
    qvtest::advance(0.2);
    EXPECT_TRUE(fnd::UrlInterception::shared().hasRules());
    qvtest::advance(0.1);
    EXPECT_FALSE(fnd::UrlInterception::shared().hasRules());
    EXPECT_FALSE(filter().jsonStr());
}

TEST_F(PlayFilterTest, RequestsThatDoNotMatchGoToTheServerUntouched) {
    useRules({rule("quorvex", "127.0.0.1", "/playinfo/"), rule("dianbo", "127.0.0.1", "/elsewhere/")});
    start();
    const auto result = qvtest::load(server.url("/playinfo/a.json"));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.data, R"({"ad_mode":"preroll","again":"preroll"})");
    EXPECT_EQ(served, 1);
    EXPECT_TRUE(filter().isFirst());
}

TEST_F(PlayFilterTest, AFailedOwnFetchLetsTheHeldRequestsGoOnToTheNetwork) {
    const qvtest::RefusingPort closed;
    const std::string address = closed.url("/playinfo/a.json");
    useRules({rule("dianbo", "127.0.0.1", "/playinfo/")});
    start();
    const auto results = loads(address, 1);
    ASSERT_TRUE(finish(results));
    EXPECT_TRUE(results[0]->error) << "not a 200 with an empty body";
    // The held load may reach its hold limit before the own fetch's failure comes back (a loaded
    // machine): the rules go once the own fetch has ended.
    ASSERT_TRUE(qvtest::runUntil([] { return !filter().isSelfRequest(); }));
    qvtest::advance(0.25);
    EXPECT_FALSE(fnd::UrlInterception::shared().hasRules());
}

TEST_F(PlayFilterTest, AnOwnFetchAnsweredWithAnErrorPageLetsTheHeldLoadMeetTheServer) {
    server.route("GET", "/playinfo/error.json", [](const qvtest::ReceivedRequest& request) {
        return qvtest::Reply::json(R"({"ad_mode":"preroll","from":")" + std::string(isOwnFetch(request) ? "own" : "held") +
                                       "\"}",
                                   500);
    });
    useRules({rule("dianbo", "127.0.0.1", "/playinfo/")});
    start();
    const auto results = loads(server.url("/playinfo/error.json"), 1);
    ASSERT_TRUE(finish(results));
    EXPECT_FALSE(results[0]->error);
    EXPECT_EQ(results[0]->response.statusCode, 500);
    EXPECT_EQ(results[0]->data, R"({"ad_mode":"preroll","from":"held"})");
    EXPECT_EQ(filter().jsonStr().value_or(""), "") << "nothing of the error page is kept";
}

TEST_F(PlayFilterTest, AStalledOwnFetchLetsTheHeldLoadGoOnAfterTheHoldLimit) {
    qvtest::ReplyGate gate;
    server.route("GET", "/playinfo/stalled.json", [&](const qvtest::ReceivedRequest& request) {
        const auto reply = qvtest::Reply::json(R"({"ad_mode":"preroll"})");
        return isOwnFetch(request) ? gate.pass(reply) : reply;
    });
    filter().setHoldLimitSeconds(0.5);
    useRules({rule("dianbo", "127.0.0.1", "/playinfo/")});
    start();
    const auto results = loads(server.url("/playinfo/stalled.json"), 1);
    ASSERT_TRUE(finish(results));
    // On a loaded machine the own fetch may not have reached the server yet: still out either way.
    EXPECT_TRUE(filter().isSelfRequest()) << "the own fetch is still out";
    EXPECT_EQ(results[0]->response.statusCode, 200);
    EXPECT_EQ(results[0]->data, R"({"ad_mode":"preroll"})") << "the server's own text, not rewritten";
    gate.open();
    ASSERT_TRUE(qvtest::runUntil([] { return !filter().isSelfRequest(); }));
}

TEST_F(PlayFilterTest, TwoStartsRegisterTwoRulesAndOneStopRemovesBoth) {
    useRules({rule("dianbo", "127.0.0.1", "/playinfo/")});
    filter().startHTTPFilter();
    filter().startHTTPFilter();
    ASSERT_TRUE(qvtest::runUntil([] { return fnd::UrlInterception::shared().ruleCount() == 2; }));
    filter().stopHTTPFilter();
    EXPECT_EQ(fnd::UrlInterception::shared().ruleCount(), 0u);
}

}  // namespace
