/*
 * Runs the test peer against a Beast client over loopback, so the peer is checked by an
 * independent implementation of the protocol. The client connects to the port the peer reports and
 * shakes hands, and the peer records what it receives. The waitFor calls come before the checks,
 * because client and peer progress separately. The second test repeats the whole connection to
 * show that one peer serves several clients in turn.
 */
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/WebSocketPeer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

using Frame = qvtest::WebSocketPeer::Frame;

// The peer against a plain Beast client: frames both ways, pings with payloads, close.
TEST(WebSocketPeerTest, ExchangesFramesPingsAndClose) {
    qvtest::WebSocketPeer peer;
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    websocket::stream<asio::ip::tcp::socket> client(io);
    asio::connect(client.next_layer(), resolver.resolve("127.0.0.1", std::to_string(peer.port())));
    client.handshake("127.0.0.1:" + std::to_string(peer.port()), "/");
    ASSERT_TRUE(peer.waitForConnection());

    // The text or binary choice stays in force for later writes, so it is switched before the
    // second message.
    client.text(true);
    client.write(asio::buffer(std::string("{\"type\":\"hello\"}")));
    client.binary(true);
    client.write(asio::buffer(std::string("\x01\x02", 2)));
    client.ping(websocket::ping_data("{\n  \"type\" : \"pong\"\n}"));
    // Control frames are recorded too, which makes the ping the third frame.
    ASSERT_TRUE(peer.waitForFrames(3));
    const auto frames = peer.frames();
    EXPECT_EQ(frames[0].kind, Frame::Kind::Text);
    EXPECT_EQ(frames[0].payload, "{\"type\":\"hello\"}");
    EXPECT_EQ(frames[1].kind, Frame::Kind::Binary);
    EXPECT_EQ(frames[1].payload, std::string("\x01\x02", 2));
    EXPECT_EQ(frames[2].kind, Frame::Kind::Ping);
    EXPECT_EQ(frames[2].payload, "{\n  \"type\" : \"pong\"\n}");

    std::string pingPayload;
    // Beast calls this from inside a read, so it must be set before the read below meets the ping.
    client.control_callback([&](websocket::frame_type kind, beast::string_view payload) {
        if (kind == websocket::frame_type::ping) pingPayload = std::string(payload);
    });
    peer.sendPing("are you there");
    peer.sendText("{\"type\":\"ping\"}");
    beast::flat_buffer buffer;
    client.read(buffer);  // the ping is answered while reading
    EXPECT_TRUE(client.got_text());
    EXPECT_EQ(beast::buffers_to_string(buffer.data()), "{\"type\":\"ping\"}");
    EXPECT_EQ(pingPayload, "are you there");
    // The client's automatic pong is the fourth recorded frame, index 3.
    ASSERT_TRUE(peer.waitForFrames(4));
    EXPECT_EQ(peer.frames()[3].kind, Frame::Kind::Pong);

    peer.close(1000);
    beast::error_code error;
    // The buffer still holds the previous message, and a read appends to it.
    buffer.consume(buffer.size());
    // A completed close handshake ends the read with error::closed and makes the peer's code
    // available in reason().
    client.read(buffer, error);
    EXPECT_EQ(error, websocket::error::closed);
    EXPECT_EQ(client.reason().code, 1000);
    EXPECT_TRUE(peer.waitForDisconnection());
    EXPECT_EQ(peer.connectionCount(), 1);
}

TEST(WebSocketPeerTest, AcceptsANewConnectionAfterADrop) {
    qvtest::WebSocketPeer peer;
    for (int round = 1; round <= 2; ++round) {
        asio::io_context io;
        websocket::stream<asio::ip::tcp::socket> client(io);
        client.next_layer().connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(peer.port())});
        client.handshake("127.0.0.1", "/");
        ASSERT_TRUE(peer.waitForConnection());
        peer.dropConnection();
        beast::flat_buffer buffer;
        beast::error_code error;
        client.read(buffer, error);
        // The connection is dropped without a close handshake, so only the presence of an error is
        // checked, not which one.
        EXPECT_TRUE(error);
        ASSERT_TRUE(peer.waitForDisconnection());
        // The count covers connections accepted so far, not open ones: it is 2 after the second
        // drop.
        EXPECT_EQ(peer.connectionCount(), round);
    }
}
