// A shop's payment answer is read up to its bound as it arrives: one of exactly the bound is
// read, a longer one (announced or without end) is refused as no payment answer.
#include "platform/kits/ShopAnswers.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Has to equal the bound that requestShopPayment applies: the rows of kBound and kBound + 1 bytes
// pin it from both sides.
constexpr std::size_t kBound = 64 * 1024;
constexpr long kRefusedCode = 7;

// A payment answer padded with blanks to `length` bytes.
std::string paymentOfLength(std::size_t length) {
    // The answer is 30 bytes long, so `length` must be at least 30, or the unsigned subtraction
    // below wraps. The blanks go before the closing brace: 29 bytes, then length - 30 blanks, then
    // the brace. The JSON is thus complete only once its very last byte has been read.
    const std::string answer = R"({"paid": ["S1"], "failed": []})";
    return answer.substr(0, answer.size() - 1) + std::string(length - answer.size(), ' ') + "}";
}

}  // namespace

TEST(ShopAnswerBoundsTest, AnAnswerPastItsBoundIsNoPaymentAnswer) {
    qvtest::LoopbackServer server;
    qvtest::Reply endless = qvtest::Reply::json("");
    // Up to 256 MiB in chunks, with no length announced, so the client can refuse it only by
    // counting what arrives.
    endless.chunkedUpTo = std::size_t{256} << 20;
    struct Row {
        const char* name;
        qvtest::Reply reply;
        bool pays;
    };
    const std::vector<Row> rows = {
        {"exactly the bound", qvtest::Reply::json(paymentOfLength(kBound)), true},
        {"a byte past it", qvtest::Reply::json(paymentOfLength(kBound + 1)), false},
        {"chunks without end", endless, false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const std::string path = "/pay-" + std::to_string(i);
        server.route("GET", path, [reply = rows[i].reply](const qvtest::ReceivedRequest&) { return reply; });
        bool ended = false;
        std::optional<kit::ShopPayment> payment;
        std::optional<fnd::Error> failure;
        kit::requestShopPayment(server.url(path), "shop", kRefusedCode, "no payment answer",
                                [&](const std::optional<kit::ShopPayment>& paid, const std::optional<fnd::Error>& error) {
                                    ended = true;
                                    payment = paid;
                                    failure = error;
                                });
        ASSERT_TRUE(qvtest::runUntil([&] { return ended; }));
        if (rows[i].pays) {
            ASSERT_TRUE(payment);
            EXPECT_EQ(payment->paid, std::vector<std::string>{"S1"});
            EXPECT_FALSE(failure);
        } else {
            EXPECT_FALSE(payment);
            ASSERT_TRUE(failure);
            // The caller's own code comes back in the error, whichever way the bound was passed.
            EXPECT_EQ(failure->code, kRefusedCode);
        }
    }
    // Shows that the client stopped reading instead of discarding the rest. 64 MiB is far above
    // the 64 KiB bound, which leaves room for data already in network buffers, yet well below the
    // 256 MiB on offer.
    EXPECT_LT(server.chunkedBytesSent(), std::size_t{64} << 20);
}
