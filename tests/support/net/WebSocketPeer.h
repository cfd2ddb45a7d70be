#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// A WebSocket server peer on 127.0.0.1 at a free port, for tests of WebSocket clients. It
// takes one connection at a time (a new one after the previous closed), records every frame
// the client sends (text and binary messages, pings and pongs with their payloads, close) and
// sends what the test asks for. Waits run in real time with short limits.
class WebSocketPeer {
public:
    struct Frame {
        enum class Kind { Text, Binary, Ping, Pong, Close };
        Kind kind;
        std::string payload;
    };

    // The upgrade request of the latest connection.
    struct Handshake {
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
        // A header's value ("" when absent); names compare without regard to case.
        std::string header(const std::string& name) const;
    };

    WebSocketPeer();
    ~WebSocketPeer();
    WebSocketPeer(const WebSocketPeer&) = delete;
    WebSocketPeer& operator=(const WebSocketPeer&) = delete;

    int port() const;
    // "ws://127.0.0.1:<port>".
    std::string url() const;

    bool waitForConnection(double seconds = 30.0);
    bool waitForFrames(std::size_t count, double seconds = 30.0);
    bool waitForDisconnection(double seconds = 30.0);
    bool isConnected() const;
    // Connections accepted so far.
    int connectionCount() const;
    std::vector<Frame> frames() const;
    Handshake handshake() const;

    void sendText(const std::string& text);
    void sendBinary(const std::string& data);
    void sendPing(const std::string& payload);
    // A clean close handshake with `code`.
    void close(std::uint16_t code = 1000);
    // Drops the connection without a close frame.
    void dropConnection();

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace qvtest
