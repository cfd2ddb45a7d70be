/*
 * Drives the application's single text-live socket client against local WebSocket peers and checks
 * the states it reports, the messages it delivers and the frames it sends. An environment variable
 * redirects the real host to a loopback port, so each test sets its route before connecting. The
 * client's handlers append to the fixture's lists, and most tests compare the whole state list: 3
 * cut off, 0 connecting, 1 open, 2 failed, 4 delivered. Handlers run on the main loop while
 * reading goes on in a network thread, which is why some tests wait without running that loop.
 */
#include "match/SocketManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/json/JsonText.h"
#include "tests/comments/CommentTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/RawWebSocketPeer.h"
#include "tests/support/net/WebSocketPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using Frame = qvtest::WebSocketPeer::Frame;
using RawPeer = qvtest::RawWebSocketPeer;

namespace {

// The text-live host's port 8989 reaches `port` on 127.0.0.1.
void routeTextLiveTo(int port) {
    // The entry has the form host:port:connect-host:connect-port. The handshake still names the
    // original host, and just the TCP connection goes elsewhere.
    const std::string entry = "zhibo.qv.quorvex.test:8989:127.0.0.1:" + std::to_string(port);
    setenv("QUORVEX_CONNECT_TO", entry.c_str(), 1);
}

// A port on which nothing listens, so that a connection attempt is refused.
int closedPort() { return commenttest::closedLoopbackPort(); }

// Waits in real time, without running the main loop, until `done` holds (at most 30 s).
bool waitWithoutTheMainLoop(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested before the clock, so one that already holds returns at once. Since
    // the main loop stands still meanwhile, whatever the network thread hands over stays there to
    // be counted.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class SocketManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The peer is a member and so already listens when its port is read here. Tests that need
        // another server call routeTextLiveTo again before they connect.
        routeTextLiveTo(peer.port());
        socket->setSocketLinkStatus([this](std::int64_t state) { states.push_back(state); });
        socket->setSocketReciveData([this](const std::optional<fnd::Json>& object) { received.push_back(object); });
        socket->setSocketPongData([this] { ++opens; });
    }
    void TearDown() override {
        // The cut-off comes first, while the handlers can still write to living lists. The
        // handlers are then removed because they capture this fixture, and the shared client lives
        // on after it. Without that, the next event would write into a destroyed object.
        socket->socketCutOffConnect();
        socket->setSocketLinkStatus(nullptr);
        socket->setSocketReciveData(nullptr);
        socket->setSocketPongData(nullptr);
        unsetenv("QUORVEX_CONNECT_TO");
    }
    bool waitForState(std::int64_t state, std::size_t occurrences = 1) {
        // Counts over the whole list since it was last cleared, not since this call. A state that
        // was already reported satisfies the wait at once, so waiting for a second opening or
        // cut-off needs occurrences set to 2.
        return qvtest::runUntil([&] { return std::count(states.begin(), states.end(), state) >= long(occurrences); });
    }
    bool connectAndOpen() {
        socket->socketConnect();
        // Waits for both ends: the client has reported the opening, and the peer has taken the
        // connection and can send on it.
        return waitForState(SocketManager::kLinkOpen) && peer.waitForConnection();
    }

    qvtest::WebSocketPeer peer;
    // One client serves every test in the process, so whatever a test leaves connected or
    // scheduled would show up in the next one.
    std::shared_ptr<SocketManager> socket = SocketManager::shareManager();
    std::vector<std::int64_t> states;
    // Holds nullopt for a message that was not valid JSON, which differs from an empty array.
    std::vector<std::optional<fnd::Json>> received;
    // Counts the calls of the pong-data handler, which the client also makes when a connection
    // opens: it is 1 right after the first opening.
    int opens = 0;
};

TEST_F(SocketManagerTest, OneClientForTheApplication) { EXPECT_EQ(SocketManager::shareManager(), socket); }

TEST_F(SocketManagerTest, EndpointFollowsTheFirstMatchingConnectTo) {
    // Tried from left to right. The first entry names another host; the second takes any host but
    // port 80; the third names this host and leaves the port empty, which matches any port. It
    // wins with port 3, although the fourth would match too.
    setenv("QUORVEX_CONNECT_TO", "other.quorvex.test:8989:127.0.0.1:1,:80:127.0.0.1:2,zhibo.qv.quorvex.test::127.0.0.1:3,:8989:127.0.0.1:4",
           1);
    const auto endpoint = SocketManager::endpoint();
    EXPECT_EQ(endpoint.host, "zhibo.qv.quorvex.test");
    EXPECT_EQ(endpoint.port, 8989);
    EXPECT_EQ(endpoint.connectHost, "127.0.0.1");
    EXPECT_EQ(endpoint.connectPort, 3);
    unsetenv("QUORVEX_CONNECT_TO");
    // Without the variable the endpoint connects to its own host and port. The value is read on
    // each call, so a change takes effect without a new client.
    EXPECT_EQ(SocketManager::endpoint().connectHost, "zhibo.qv.quorvex.test");
    EXPECT_EQ(SocketManager::endpoint().connectPort, 8989);
}

TEST_F(SocketManagerTest, OpensWithAPlainHandshakeAndReportsStatesInOrder) {
    socket->socketConnect();
    EXPECT_TRUE(socket->socketIsConnect());  // before the handshake has finished
    // socketConnect begins with a cut-off even when nothing is open, hence the 3 before the 0.
    // Both are reported before the call returns.
    EXPECT_EQ(states, (std::vector<std::int64_t>{3, 0}));
    ASSERT_TRUE(waitForState(SocketManager::kLinkOpen));
    EXPECT_EQ(states, (std::vector<std::int64_t>{3, 0, 1}));
    EXPECT_EQ(opens, 1);
    const auto handshake = peer.handshake();
    EXPECT_EQ(handshake.target, "/");
    EXPECT_EQ(handshake.header("Host"), "zhibo.qv.quorvex.test:8989");
    EXPECT_EQ(handshake.header("Sec-WebSocket-Protocol"), "");
    EXPECT_EQ(handshake.header("User-Agent"), "");
    // Allows the five headers a plain handshake needs and fails on any other, such as an origin or
    // an extension offer.
    for (const auto& [name, value] : handshake.headers) {
        EXPECT_TRUE(name == "Host" || name == "Upgrade" || name == "Connection" || name == "Sec-WebSocket-Key" ||
                    name == "Sec-WebSocket-Version")
            << name << ": " << value;
    }
}

TEST_F(SocketManagerTest, SendsBytesAsABinaryMessageAndTextAsAText) {
    ASSERT_TRUE(connectAndOpen());
    const std::string request = fnd::dumpJsonPretty(fnd::Json{{"type", "init_data"}});
    // The argument's type picks the frame kind: Bytes go out as a binary message and a std::string
    // as a text one.
    socket->socketSendData(fnd::Bytes(request.begin(), request.end()));
    socket->socketSendData(std::string("hello"));
    ASSERT_TRUE(qvtest::runUntil([&] { return peer.frames().size() >= 2; }));
    const auto frames = peer.frames();
    EXPECT_EQ(frames[0].kind, Frame::Kind::Binary);
    EXPECT_EQ(frames[0].payload, request);
    EXPECT_EQ(frames[1].kind, Frame::Kind::Text);
    EXPECT_EQ(frames[1].payload, "hello");
}

TEST_F(SocketManagerTest, AServerPingIsAnsweredWithAPingFrameCarryingPong) {
    ASSERT_TRUE(connectAndOpen());
    peer.sendText(R"({"type":"ping","t":1})");
    // The main loop handles the message and answers it.
    ASSERT_TRUE(qvtest::runUntil([&] { return !peer.frames().empty(); }));
    const auto frames = peer.frames();
    ASSERT_EQ(frames.size(), 1u);
    // The keep-alive here is JSON inside a text message. The answer is a control frame of kind
    // Ping whose payload says pong, which is not the protocol's own Pong frame.
    EXPECT_EQ(frames[0].kind, Frame::Kind::Ping);
    EXPECT_EQ(fnd::parseJson(frames[0].payload), (fnd::Json{{"type", "pong"}}));
    EXPECT_NE(frames[0].payload.find('\n'), std::string::npos);  // pretty-printed
    // Nothing reached the receive handler.
    peer.sendText("[]");
    ASSERT_TRUE(waitForState(SocketManager::kLinkDelivered));
    // Messages are handled in order, so a ping passed on to the handler would stand here before
    // the empty array.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], fnd::Json::array());
}

TEST_F(SocketManagerTest, MessagesReachTheReceiveHandlerThenStateFour) {
    ASSERT_TRUE(connectAndOpen());
    peer.sendText(R"({"type":"loaddata","data":[]})");
    peer.sendText("not json");
    ASSERT_TRUE(waitForState(SocketManager::kLinkDelivered, 2));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ((*received[0])["type"], "loaddata");
    // Text that does not parse still calls the handler, with nullopt, and still counts as
    // delivered.
    EXPECT_FALSE(received[1]);
}

TEST_F(SocketManagerTest, ASendWithoutAnOpenConnectionAnswersEmptyOneSecondLater) {
    socket->socketSendData(std::string("lost"));
    // Just short of the one second: nothing may come yet. The next 0.1 completes it and brings an
    // empty array and state 4, as if a server had answered with nothing.
    qvtest::advance(0.9);
    EXPECT_TRUE(received.empty());
    qvtest::advance(0.1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], fnd::Json::array());
    EXPECT_EQ(states, (std::vector<std::int64_t>{4}));
    // The send neither opened a connection nor queued the text for one.
    EXPECT_EQ(peer.connectionCount(), 0);
}

TEST_F(SocketManagerTest, ACutOffDropsThePendingEmptyAnswer) {
    // A page sends while closed, then leaves; the next page's hooks are set at once.
    socket->socketSendData(std::string("lost"));
    socket->socketCutOffConnect();
    socket->socketSendData(std::string("lost too"));
    // The first pending answer was dropped by the explicit cut-off. The second is dropped by the
    // cut-off with which socketConnect itself begins.
    socket->socketConnect();
    qvtest::advance(1.0);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(std::count(states.begin(), states.end(), SocketManager::kLinkDelivered), 0);
}

TEST_F(SocketManagerTest, AServerCloseCutsOffWithoutReconnecting) {
    ASSERT_TRUE(connectAndOpen());
    peer.close();
    // The first 3 came from socketConnect, so the server's close is the second one.
    ASSERT_TRUE(waitForState(SocketManager::kLinkCutOff, 2));
    EXPECT_FALSE(socket->socketIsConnect());
    EXPECT_EQ(states, (std::vector<std::int64_t>{3, 0, 1, 3}));
    // One second past the delay, to show that an orderly close, unlike a failure, schedules no
    // reconnection.
    qvtest::advance(SocketManager::kReconnectDelay + 1);
    EXPECT_EQ(states.size(), 4u);
}

TEST_F(SocketManagerTest, ARefusedConnectionIsTriedAgainTenSecondsLater) {
    routeTextLiveTo(closedPort());
    socket->socketConnect();
    ASSERT_TRUE(waitForState(SocketManager::kLinkFailed));
    EXPECT_EQ(states, (std::vector<std::int64_t>{3, 0, 2, 3}));
    EXPECT_FALSE(socket->socketIsConnect());
    // The route changes while the client waits, and the retry reaches the new port, so the
    // endpoint is looked up afresh for each attempt.
    routeTextLiveTo(peer.port());
    qvtest::advance(SocketManager::kReconnectDelay - 0.5);
    EXPECT_EQ(states.size(), 4u);
    qvtest::advance(0.5);
    ASSERT_TRUE(waitForState(SocketManager::kLinkOpen));
    // The failure gives 2 and 3. The retry goes through the same steps as a fresh connect and so
    // adds 3, 0 and 1.
    EXPECT_EQ(states, (std::vector<std::int64_t>{3, 0, 2, 3, 3, 0, 1}));
}

TEST_F(SocketManagerTest, ACutOffAfterAFailureCancelsTheReconnection) {
    routeTextLiveTo(closedPort());
    socket->socketConnect();
    ASSERT_TRUE(waitForState(SocketManager::kLinkFailed));
    socket->socketCutOffConnect();
    // Three delays leave room for a retry that was merely postponed. The one extra 3 in the list
    // belongs to the explicit cut-off.
    qvtest::advance(SocketManager::kReconnectDelay * 3);
    EXPECT_EQ(states, (std::vector<std::int64_t>{3, 0, 2, 3, 3}));
    EXPECT_EQ(std::count(states.begin(), states.end(), SocketManager::kLinkConnecting), 1);
}

TEST_F(SocketManagerTest, ANewConnectCancelsThePendingReconnect) {
    routeTextLiveTo(closedPort());
    socket->socketConnect();
    ASSERT_TRUE(waitForState(SocketManager::kLinkFailed));
    routeTextLiveTo(peer.port());
    socket->socketConnect();
    ASSERT_TRUE(waitForState(SocketManager::kLinkOpen) && peer.waitForConnection());
    qvtest::advance(SocketManager::kReconnectDelay * 3);
    EXPECT_EQ(states, (std::vector<std::int64_t>{3, 0, 2, 3, 3, 0, 1}));
    // The state list equals that of an automatic retry, so the number of connections is what shows
    // that the old timer did not connect again.
    EXPECT_EQ(peer.connectionCount(), 1);
    EXPECT_TRUE(socket->socketIsConnect());
}

// What the client does with each thing a server may send, well-formed or not. A broken frame or
// an over-long message fails the connection (2, 3) and one reconnection follows after the delay;
// nothing of it reaches the receive handler.
TEST_F(SocketManagerTest, WhatAServerSendsIsTakenAnsweredOrFailsTheConnection) {
    enum class Outcome { Fails, Received, Answered };
    // Two brackets and limit - 2 spaces make exactly the limit, and one more space makes limit +
    // 1. JSON allows the blanks, so the longest message taken parses to an empty array.
    const std::string atLimit = "[" + std::string(SocketManager::kMessageSizeLimit - 2, ' ') + "]";
    const std::string overLimit = "[" + std::string(SocketManager::kMessageSizeLimit - 1, ' ') + "]";
    // The third argument is the final flag: false on the first two frames. Joined, the parts read
    // {"type":"loaddata","data":[]}; no part is valid JSON by itself.
    const std::string fragments = RawPeer::frame(RawPeer::Text, R"({"type":)", false) +
                                  RawPeer::frame(RawPeer::Continuation, R"("loaddata",)", false) +
                                  RawPeer::frame(RawPeer::Continuation, R"("data":[]})");
    // The failing cases each break a rule of the WebSocket protocol, apart from the message over
    // the client's own limit. A server may not mask its frames, reserved bits need an agreed
    // extension, a control frame carries at most 125 bytes, text must be UTF-8, and a continuation
    // needs a message already begun.
    struct Case {
        const char* name;
        std::string bytes;
        Outcome outcome;
        fnd::Json received;  // the message taken, for Received
    } cases[] = {
        {"a masked server frame", RawPeer::frame(RawPeer::Text, "{}", true, 0, true), Outcome::Fails, {}},
        {"a reserved bit set", RawPeer::frame(RawPeer::Text, "{}", true, RawPeer::kRsv1), Outcome::Fails, {}},
        {"a 126-byte ping", RawPeer::frame(RawPeer::Ping, std::string(126, 'p')), Outcome::Fails, {}},
        {"invalid UTF-8 in a text frame", RawPeer::frame(RawPeer::Text, "[\"\xff\xfe\"]"), Outcome::Fails, {}},
        {"a stray continuation", RawPeer::frame(RawPeer::Continuation, "{}"), Outcome::Fails, {}},
        {"a message over the limit", RawPeer::frame(RawPeer::Text, overLimit), Outcome::Fails, {}},
        {"a message at the limit", RawPeer::frame(RawPeer::Text, atLimit), Outcome::Received, fnd::Json::array()},
        {"a text message in three fragments", fragments, Outcome::Received,
         fnd::Json{{"type", "loaddata"}, {"data", fnd::Json::array()}}},
        {"a server ping frame", RawPeer::frame(RawPeer::Ping, "hi"), Outcome::Answered, {}},
    };
    const fnd::Json marker{{"type", "marker"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new peer for each case, so connectionCount starts from nothing and frames of an
        // earlier case can't be mistaken for this one's.
        RawPeer raw;
        routeTextLiveTo(raw.port());
        // The cut-off that ended the previous case added a 3, and waitForState counts the whole
        // list, so both lists start empty.
        states.clear();
        received.clear();
        socket->socketConnect();
        ASSERT_TRUE(waitForState(SocketManager::kLinkOpen));
        raw.sendRaw(c.bytes);
        if (c.outcome == Outcome::Fails) {
            ASSERT_TRUE(waitForState(SocketManager::kLinkFailed));
            EXPECT_EQ(states, (std::vector<std::int64_t>{3, 0, 1, 2, 3}));
            qvtest::advance(SocketManager::kReconnectDelay);
            ASSERT_TRUE(waitForState(SocketManager::kLinkOpen, 2));
            // Three more delays with the connection open show that the failure led to one
            // reconnection and not to a series.
            qvtest::advance(SocketManager::kReconnectDelay * 3);
            EXPECT_EQ(states, (std::vector<std::int64_t>{3, 0, 1, 2, 3, 3, 0, 1}));
            EXPECT_EQ(raw.connectionCount(), 2);
            EXPECT_TRUE(received.empty());
        } else {
            // A message sent after the case's bytes shows that everything before it was handled.
            raw.sendRaw(RawPeer::frame(RawPeer::Text, marker.dump()));
            ASSERT_TRUE(qvtest::runUntil([&] { return !received.empty() && received.back() == marker; }));
            // The whole list is compared, so an extra delivery before the marker fails too. For
            // the ping frame the marker alone is expected.
            std::vector<std::optional<fnd::Json>> expected;
            if (c.outcome == Outcome::Received) expected.emplace_back(c.received);
            expected.emplace_back(marker);
            EXPECT_EQ(received, expected);
            EXPECT_EQ(std::count(states.begin(), states.end(), SocketManager::kLinkFailed), 0);
            if (c.outcome == Outcome::Answered) {
                ASSERT_TRUE(raw.waitForFrames(1));
                // A protocol ping, unlike the JSON keep-alive, is answered with a Pong frame that
                // repeats its payload.
                EXPECT_EQ(raw.frames().front().kind, Frame::Kind::Pong);
                EXPECT_EQ(raw.frames().front().payload, "hi");
            }
        }
        // Done before the peer goes out of scope; otherwise the client would see its connection
        // drop during the next case.
        socket->socketCutOffConnect();
    }
}

TEST_F(SocketManagerTest, TwoConnectsInARowKeepOnlyTheSecond) {
    socket->socketConnect();
    socket->socketConnect();
    // The second call cuts off the first attempt, which therefore never reports an opening.
    EXPECT_EQ(states, (std::vector<std::int64_t>{3, 0, 3, 0}));
    ASSERT_TRUE(waitForState(SocketManager::kLinkOpen));
    // A message through the open connection comes after anything the network thread had for the
    // dropped one, so once it is delivered no late opening can follow.
    ASSERT_TRUE(peer.waitForConnection());
    peer.sendText("{}");
    ASSERT_TRUE(waitForState(SocketManager::kLinkDelivered));
    EXPECT_EQ(std::count(states.begin(), states.end(), SocketManager::kLinkOpen), 1);
    EXPECT_EQ(opens, 1);
}

// A server that sends faster than the main loop takes its messages: they wait in the
// connection, one message at most is handed over and not yet taken.
TEST_F(SocketManagerTest, TheNextMessageIsReadOnceTheMainLoopTookTheLast) {
    constexpr int kMessages = 50;
    RawPeer raw;
    routeTextLiveTo(raw.port());
    socket->socketConnect();
    ASSERT_TRUE(waitForState(SocketManager::kLinkOpen));
    std::string burst;
    for (int index = 0; index < kMessages; ++index) {
        burst += RawPeer::frame(RawPeer::Text, fnd::Json{{"type", "burst"}, {"index", index}}.dump());
    }
    raw.sendRaw(burst);
    // The main loop doesn't run here, so the first message stays handed over while the other 49
    // wait behind it.
    ASSERT_TRUE(waitWithoutTheMainLoop([&] { return socket->messagesAwaitingMainLoop() >= 1; }));
    EXPECT_EQ(socket->messagesAwaitingMainLoop(), 1u);
    std::vector<std::size_t> awaitingWhenTaken;
    // Replaces the fixture's handler to record the count at the moment of delivery. It refers to a
    // local list, so the test cuts the connection before that list goes away.
    socket->setSocketReciveData([&](const std::optional<fnd::Json>& object) {
        received.push_back(object);
        awaitingWhenTaken.push_back(socket->messagesAwaitingMainLoop());
    });
    ASSERT_TRUE(qvtest::runUntil([&] { return received.size() == kMessages; }));
    // Zero each time: a message is no longer counted as waiting once its handler runs, and the
    // next is not handed over until then.
    EXPECT_EQ(awaitingWhenTaken, std::vector<std::size_t>(kMessages, 0));
    for (int index = 0; index < kMessages; ++index) EXPECT_EQ((*received[index])["index"], index);
    socket->socketCutOffConnect();
}

// A server that sends keep-alives but reads nothing: one answer waits to go out, not one for
// each keep-alive.
TEST_F(SocketManagerTest, AServerThatStopsReadingGetsOneKeepAliveAnswerWaiting) {
    constexpr int kPings = 100;
    RawPeer raw;
    routeTextLiveTo(raw.port());
    socket->socketConnect();
    ASSERT_TRUE(waitForState(SocketManager::kLinkOpen));
    raw.stopReading();
    // More than the socket buffers hold: the write waits for the server to read.
    const fnd::Bytes large(6 << 20, 'x');
    // Sent once the peer has stopped reading and before any keep-alive arrives, so these 6 MiB
    // block the connection and each answer has to queue behind them.
    socket->socketSendData(large);
    std::string pings;
    for (int index = 0; index < kPings; ++index) pings += RawPeer::frame(RawPeer::Text, R"({"type":"ping"})");
    const fnd::Json marker{{"type", "marker"}};
    raw.sendRaw(pings + RawPeer::frame(RawPeer::Text, marker.dump()));
    // The marker follows the 100 keep-alives, so its delivery proves that the client has handled
    // them all while its own write was still held up.
    ASSERT_TRUE(qvtest::runUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, (std::vector<std::optional<fnd::Json>>{marker}));
    raw.resumeReading();
    socket->socketSendData(std::string("after"));
    ASSERT_TRUE(raw.waitForText("after"));
    // The large message comes in fragments (recorded as binary frames); then what waited behind it.
    std::size_t largeBytes = 0;
    std::vector<Frame> behind;
    const auto frames = raw.frames();
    for (const auto& frame : frames) {
        if (frame.kind == Frame::Kind::Binary) {
            largeBytes += frame.payload.size();
        } else {
            behind.push_back(frame);
        }
    }
    EXPECT_EQ(largeBytes, large.size());
    // One answer for 100 keep-alives, then the text sent last. An answer for each would make this
    // 101.
    ASSERT_EQ(behind.size(), 2u);
    EXPECT_EQ(behind[0].kind, Frame::Kind::Ping);
    EXPECT_EQ(fnd::parseJson(behind[0].payload), (fnd::Json{{"type", "pong"}}));
    EXPECT_EQ(behind[1].kind, Frame::Kind::Text);
    EXPECT_EQ(behind[1].payload, "after");
    // A keep-alive after the answer went out is answered again.
    raw.sendRaw(RawPeer::frame(RawPeer::Text, R"({"type":"ping"})"));
    ASSERT_TRUE(qvtest::runUntil([&] { return raw.frameCount() > frames.size(); }));
    EXPECT_EQ(raw.frames().back().kind, Frame::Kind::Ping);
    socket->socketCutOffConnect();
}

// A server that sends pongs without end: one notice of them waits in the main loop at most, and
// none is logged.
TEST_F(SocketManagerTest, ManyPongsLeaveOneNoticeWaitingAndNoLogLines) {
    constexpr int kPongs = 5000;
    RawPeer raw;
    routeTextLiveTo(raw.port());
    socket->socketConnect();
    ASSERT_TRUE(waitForState(SocketManager::kLinkOpen));
    std::string pongs;
    for (int index = 0; index < kPongs; ++index) pongs += RawPeer::frame(RawPeer::Pong, "");
    const fnd::Json marker{{"type", "marker"}};
    raw.sendRaw(pongs + RawPeer::frame(RawPeer::Text, marker.dump()));
    // The marker is read after every pong before it.
    ASSERT_TRUE(waitWithoutTheMainLoop([&] { return socket->messagesAwaitingMainLoop() >= 1; }));
    EXPECT_EQ(socket->pongNoticesAwaitingMainLoop(), 1u);
    // Capturing starts before the main loop runs, since that is where the waiting notice gets
    // handled.
    testing::internal::CaptureStderr();
    const bool delivered = qvtest::runUntil([&] { return !received.empty(); });
    fnd::RunLoop::main().runUntilIdle();
    // The capture ends before the first ASSERT, which could return early and leave stderr
    // redirected for later tests.
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(received, (std::vector<std::optional<fnd::Json>>{marker}));
    EXPECT_EQ(socket->pongNoticesAwaitingMainLoop(), 0u);
    EXPECT_EQ(logged.find("pong"), std::string::npos) << logged.substr(0, 200);
    // A pong after the notice was taken is noticed again.
    raw.sendRaw(RawPeer::frame(RawPeer::Pong, ""));
    EXPECT_TRUE(waitWithoutTheMainLoop([&] { return socket->pongNoticesAwaitingMainLoop() == 1; }));
    socket->socketCutOffConnect();
}

}  // namespace
