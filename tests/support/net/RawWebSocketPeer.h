#pragma once

#include "tests/support/net/WebSocketPeer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvtest {

// A WebSocket server peer on 127.0.0.1 at a free port that writes the frames the test builds,
// byte for byte, after a plain opening handshake: it can send what a well-behaved server never
// does (masked frames, reserved bits, oversized control frames, broken UTF-8, stray
// continuations, fragments). It takes one connection at a time (a new one after the previous
// closed) and records the frames the client sends, unmasked. Waits run in real time.
class RawWebSocketPeer {
public:
    using Frame = WebSocketPeer::Frame;

    enum Opcode : std::uint8_t { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };
    static constexpr std::uint8_t kRsv1 = 0x40;

    // One frame as it goes on the wire; `masked` masks the payload with a fixed key.
    static std::string frame(Opcode opcode, std::string_view payload, bool fin = true, std::uint8_t rsv = 0,
                             bool masked = false);

    RawWebSocketPeer();
    ~RawWebSocketPeer();
    RawWebSocketPeer(const RawWebSocketPeer&) = delete;
    RawWebSocketPeer& operator=(const RawWebSocketPeer&) = delete;

    int port() const;

    // Connections whose handshake was answered so far.
    int connectionCount() const;
    bool waitForConnections(int count, double seconds = 30.0);
    bool waitForDisconnection(double seconds = 30.0);
    bool waitForFrames(std::size_t count, double seconds = 30.0);
    // Waits until a text frame with this payload has come.
    bool waitForText(const std::string& payload, double seconds = 30.0);
    std::vector<Frame> frames() const;
    std::size_t frameCount() const;

    // Writes the bytes on the current connection.
    void sendRaw(std::string bytes);
    // Stops reading what the client sends, as a server that no longer keeps up, with a small
    // receive buffer, so that the client's writes soon wait; once it returns nothing more is read.
    // resumeReading reads on.
    void stopReading();
    void resumeReading();

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace qvtest
