#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/files/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application's one text-live WebSocket client. It opens, watches and cuts one connection to
// the text-live server (ws scheme, the text-live host, port 8989, no path), answers the server's
// keep-alive, hands every other server message to the receive handler and reports a link state:
// 0 connecting, 1 open, 2 failed, 3 cut off, 4 a message (or the empty answer of a send that
// found no open connection) was delivered. The transfer runs on a network thread of its own;
// every handler runs on the main loop. The client reads a server message only once the main
// loop has taken the one before, keeps at most one keep-alive answer waiting to go out and at
// most one notice of the server's pongs waiting in the main loop (pongs are not logged), so a
// fast server or one that stops reading costs a bounded amount of memory. QUORVEX_CONNECT_TO
// redirects the host and port as it does for URL loading.
class SocketManager : public std::enable_shared_from_this<SocketManager> {
public:
    using ReciveBlock = std::function<void(const std::optional<fnd::Json>& object)>;
    using PongBlock = std::function<void()>;
    using LinkStatusBlock = std::function<void(std::int64_t state)>;

    static constexpr std::int64_t kLinkConnecting = 0;
    static constexpr std::int64_t kLinkOpen = 1;
    static constexpr std::int64_t kLinkFailed = 2;
    static constexpr std::int64_t kLinkCutOff = 3;
    static constexpr std::int64_t kLinkDelivered = 4;
    // Seconds from a failure to the next connection attempt.
    static constexpr double kReconnectDelay = 10;
    // The largest server message taken; a larger one fails the connection.
    static constexpr std::size_t kMessageSizeLimit = 1024 * 1024;

    static std::shared_ptr<SocketManager> shareManager();
    // Lets go of the handlers and drops the connection and any pending reconnection, without
    // reports, so the next test finds the client as a new process would.
    static void resetForTesting();
    ~SocketManager();

    // Cuts the current connection (reporting 3 even without one), then opens a new one (0).
    void socketConnect();
    // Stops listening to the connection, closes and drops it, reports 3.
    void socketCutOffConnect();
    // True while a connection exists, connecting or open.
    bool socketIsConnect() const;
    // Server messages of the connection read and posted to the main loop but not yet taken
    // there. The next message is read only once the last is taken, so this is 0 or 1.
    std::size_t messagesAwaitingMainLoop() const;
    // Notices of the server's pongs posted to the main loop and not yet taken there: 0 or 1.
    std::size_t pongNoticesAwaitingMainLoop() const;
    // Bytes go out as one binary message, text as one text message, on an open connection;
    // otherwise the message is dropped and 1 s later the receive handler gets an empty array and
    // state 4 is reported, unless the client is cut off before.
    void socketSendData(const fnd::Bytes& data);
    void socketSendData(const std::string& text);

    void setSocketReciveData(ReciveBlock block) { socketReciveData_ = std::move(block); }
    void setSocketPongData(PongBlock block) { socketPongData_ = std::move(block); }
    void setSocketLinkStatus(LinkStatusBlock block) { socketLinkStatus_ = std::move(block); }
    const ReciveBlock& socketReciveData() const { return socketReciveData_; }
    const PongBlock& socketPongData() const { return socketPongData_; }
    const LinkStatusBlock& socketLinkStatus() const { return socketLinkStatus_; }

    // Where the client connects: the text-live host and port, after QUORVEX_CONNECT_TO.
    struct Endpoint {
        std::string host;       // the name sent in the Host header
        std::uint16_t port = 0;  // the port sent in the Host header
        std::string connectHost;
        std::uint16_t connectPort = 0;
    };
    static Endpoint endpoint();

    class Connection;

private:
    SocketManager();
    void report(std::int64_t state);
    void cancelReconnect();
    void sendOrAnswerEmpty(std::string payload, bool binary);
    // Events of the connection, on the main loop; those of a dropped connection are ignored.
    void webSocketDidOpen(std::uint64_t generation);
    // `object` is the message parsed on the network thread; none when it was not JSON.
    void webSocketDidReceiveMessage(std::uint64_t generation, const std::optional<fnd::Json>& object);
    void webSocketDidFailWithError(std::uint64_t generation, const std::string& error);
    void webSocketDidClose(std::uint64_t generation);
    void webSocketDidReceivePong(std::uint64_t generation);

    class Network;
    std::unique_ptr<Network> network_;
    std::shared_ptr<Connection> webSocket_;
    std::uint64_t generation_ = 0;
    std::optional<fnd::TaskId> pendingReconnect_;
    // The empty answers of sends that found no open connection, not yet given.
    std::vector<fnd::TaskId> pendingEmptyAnswers_;
    ReciveBlock socketReciveData_;
    PongBlock socketPongData_;
    LinkStatusBlock socketLinkStatus_;
};
