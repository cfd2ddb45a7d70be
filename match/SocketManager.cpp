// The text-live WebSocket client. Boost.Beast is used in this file only (it is slow to compile).
#include "match/SocketManager.h"

#include "core/HostTable.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/TransportSettings.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/foundation/text/TextComparison.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr std::uint16_t kDefaultTextLivePort = 8989;
constexpr auto kConnectTimeout = std::chrono::seconds(30);

// "http://name:port/path" or "name" -> "name".
std::string socketHostName(std::string text) {
    if (const auto scheme = text.find("://"); scheme != std::string::npos) text = text.substr(scheme + 3);
    text = text.substr(0, text.find_first_of("/?#"));
    if (const auto colon = text.rfind(':'); colon != std::string::npos && text.find(']') == std::string::npos) {
        text = text.substr(0, colon);
    }
    return text;
}

std::optional<std::uint16_t> socketPortNumber(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const long value = std::stol(text);
    if (value <= 0 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

// The network thread shared by the client's connections.
class SocketManager::Network {
public:
    Network() : work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}
    ~Network() {
        work_.reset();
        io_.stop();
        if (thread_.joinable()) thread_.join();
    }
    asio::io_context& io() { return io_; }

private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::thread thread_;
};

// One WebSocket connection. Its socket is touched on the network thread only; its events are
// posted to the main loop tagged with the connection's generation.
class SocketManager::Connection : public std::enable_shared_from_this<SocketManager::Connection> {
public:
    Connection(asio::io_context& io, std::weak_ptr<SocketManager> manager, std::uint64_t generation)
        : io_(io), resolver_(io), ws_(asio::make_strand(io)), manager_(std::move(manager)), generation_(generation) {}

    // Main-thread view: the handshake has completed.
    bool openOnMain = false;

    void start(const Endpoint& endpoint) {
        asio::post(io_, [self = shared_from_this(), endpoint] { self->resolve(endpoint); });
    }

    void send(std::string payload, bool binary) {
        asio::post(io_, [self = shared_from_this(), payload = std::move(payload), binary]() mutable {
            self->outbox_.push_back({binary ? Outgoing::Binary : Outgoing::Text, std::move(payload)});
            if (!self->writing_) self->writeNext();
        });
    }

    // A keep-alive answer. While one is still waiting to go out (a server that stops reading
    // holds it), further ones are dropped: the server learns no more from a second.
    void ping(std::string payload) {
        asio::post(io_, [self = shared_from_this(), payload = std::move(payload)]() mutable {
            if (self->pingWaiting_) return;
            self->pingWaiting_ = true;
            self->outbox_.push_back({Outgoing::Ping, std::move(payload)});
            if (!self->writing_) self->writeNext();
        });
    }

    // Messages read and handed to the main loop that it has not taken yet: at most one.
    std::size_t messagesAwaitingMainLoop() const { return awaitingMainLoop_; }
    std::size_t pongNoticesAwaitingMainLoop() const { return pongWaitingOnMain_ ? 1 : 0; }

    // No event of this connection reaches the client any more; the connection closes.
    void detachAndClose() {
        detached_ = true;
        asio::post(io_, [self = shared_from_this()] { self->closeNow(); });
    }

private:
    struct Outgoing {
        enum Kind { Text, Binary, Ping } kind;
        std::string payload;
    };

    void resolve(const Endpoint& endpoint) {
        if (detached_) return;
        handshakeHost_ = endpoint.host + ":" + std::to_string(endpoint.port);
        resolver_.async_resolve(endpoint.connectHost, std::to_string(endpoint.connectPort),
                                [self = shared_from_this()](beast::error_code error, tcp::resolver::results_type results) {
                                    if (error) return self->failed(error);
                                    self->connect(results);
                                });
    }

    void connect(const tcp::resolver::results_type& results) {
        if (detached_) return;
        beast::get_lowest_layer(ws_).expires_after(kConnectTimeout);
        beast::get_lowest_layer(ws_).async_connect(
            results, [self = shared_from_this()](beast::error_code error, const tcp::endpoint&) {
                if (error) return self->failed(error);
                self->handshake();
            });
    }

    void handshake() {
        if (detached_) return;
        beast::get_lowest_layer(ws_).expires_never();
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        ws_.read_message_max(kMessageSizeLimit);
        // The plain handshake: no subprotocol and no header beyond the protocol's own.
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::request_type& request) { request.erase(beast::http::field::user_agent); }));
        ws_.control_callback([weak = weak_from_this()](websocket::frame_type kind, beast::string_view) {
            const auto self = weak.lock();
            if (self && kind == websocket::frame_type::pong) self->noticePong();
        });
        ws_.async_handshake(handshakeHost_, "/", [self = shared_from_this()](beast::error_code error) {
            if (error) return self->failed(error);
            self->handshakeDone_ = true;
            self->toMain(&SocketManager::webSocketDidOpen);
            self->read();
        });
    }

    void read() {
        if (closing_) return;
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error == websocket::error::closed) return self->toMain(&SocketManager::webSocketDidClose);
            if (error) return self->failed(error);
            if (!self->ws_.got_text()) {
                // Binary messages are not part of the protocol and are ignored.
                self->buffer_.consume(self->buffer_.size());
                return self->read();
            }
            // Parsed here, so that a large message does not hold up the main loop.
            auto object = fnd::parseJson(beast::buffers_to_string(self->buffer_.data()));
            self->buffer_.consume(self->buffer_.size());
            self->handToMainThenReadOn(std::move(object));
        });
    }

    // A pong is handed to the main loop only when none waits there yet: a server may send them
    // without end, and each would otherwise wait in the loop.
    void noticePong() {
        if (detached_ || pongWaitingOnMain_.exchange(true)) return;
        post([connection = weak_from_this()](SocketManager& manager, std::uint64_t generation) {
            if (const auto self = connection.lock()) self->pongWaitingOnMain_ = false;
            manager.webSocketDidReceivePong(generation);
        });
    }

    // The next message is read once the main loop has taken this one: a server that sends
    // faster than the main loop takes its messages waits in the connection, not in the loop.
    void handToMainThenReadOn(std::optional<fnd::Json> object) {
        if (detached_) return;
        ++awaitingMainLoop_;
        fnd::RunLoop::main().post([manager = manager_, connection = weak_from_this(), generation = generation_,
                                   object = std::move(object)] {
            // The client (and so the network thread's context) outlives the connection here.
            const auto client = manager.lock();
            if (!client) return;
            const auto self = connection.lock();
            if (self) --self->awaitingMainLoop_;
            client->webSocketDidReceiveMessage(generation, object);
            if (self && !self->detached_) asio::post(self->io_, [self] { self->read(); });
        });
    }

    void writeNext() {
        if (outbox_.empty() || !handshakeDone_ || closing_) {
            writing_ = false;
            return;
        }
        writing_ = true;
        auto next = std::make_shared<Outgoing>(std::move(outbox_.front()));
        outbox_.pop_front();
        auto self = shared_from_this();
        if (next->kind == Outgoing::Ping) {
            ping_ = websocket::ping_data(beast::string_view(next->payload).substr(0, 125));
            ws_.async_ping(ping_, [self](beast::error_code) {
                self->pingWaiting_ = false;
                self->writeNext();
            });
            return;
        }
        ws_.binary(next->kind == Outgoing::Binary);
        ws_.async_write(asio::buffer(next->payload), [self, next](beast::error_code, std::size_t) { self->writeNext(); });
    }

    void closeNow() {
        if (closing_) return;
        closing_ = true;
        beast::error_code ignored;
        resolver_.cancel();
        if (handshakeDone_ && ws_.is_open()) {
            ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
                beast::error_code ignoredToo;
                beast::get_lowest_layer(self->ws_).socket().close(ignoredToo);
            });
        } else {
            beast::get_lowest_layer(ws_).socket().close(ignored);
        }
    }

    void failed(const beast::error_code& error) {
        if (closing_) return;
        const std::string message = error.message();
        post([message](SocketManager& manager, std::uint64_t generation) {
            manager.webSocketDidFailWithError(generation, message);
        });
    }

    void toMain(void (SocketManager::*event)(std::uint64_t)) {
        post([event](SocketManager& manager, std::uint64_t generation) { (manager.*event)(generation); });
    }

    template <class Event>
    void post(Event event) {
        if (detached_) return;
        fnd::RunLoop::main().post([manager = manager_, generation = generation_, event = std::move(event)] {
            if (const auto client = manager.lock()) event(*client, generation);
        });
    }

    asio::io_context& io_;
    tcp::resolver resolver_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    websocket::ping_data ping_;
    std::deque<Outgoing> outbox_;
    std::string handshakeHost_;
    bool writing_ = false;
    bool pingWaiting_ = false;  // a keep-alive answer is queued or being written
    bool handshakeDone_ = false;
    bool closing_ = false;
    std::atomic<bool> detached_ = false;
    std::atomic<std::size_t> awaitingMainLoop_ = 0;
    std::atomic<bool> pongWaitingOnMain_ = false;
    std::weak_ptr<SocketManager> manager_;
    std::uint64_t generation_;
};

std::shared_ptr<SocketManager> SocketManager::shareManager() {
    static std::once_flag once;
    static std::shared_ptr<SocketManager> manager;
    std::call_once(once, [] { manager.reset(new SocketManager()); });
    return manager;
}

void SocketManager::resetForTesting() {
    const auto manager = shareManager();
    manager->socketReciveData_ = nullptr;
    manager->socketPongData_ = nullptr;
    manager->socketLinkStatus_ = nullptr;
    manager->socketCutOffConnect();
}

SocketManager::SocketManager() : network_(std::make_unique<Network>()) {}

SocketManager::~SocketManager() {
    if (webSocket_) webSocket_->detachAndClose();
    webSocket_.reset();
    network_.reset();
}

SocketManager::Endpoint SocketManager::endpoint() {
    Endpoint endpoint;
    endpoint.host = socketHostName(HostTable::shared().host("textLiveWeb"));
    const double port = ServiceKeys::number("textLivePort", kDefaultTextLivePort);
    endpoint.port = port >= 1 && port <= 65535 ? static_cast<std::uint16_t>(port) : kDefaultTextLivePort;
    endpoint.connectHost = endpoint.host;
    endpoint.connectPort = endpoint.port;
    // The first matching connect-to entry wins, as in URL loading.
    for (const auto& entry : fnd::transport::connectToEntries()) {
        const auto parts = fnd::split(entry, ":");
        if (parts.size() != 4) continue;
        const bool hostMatches = parts[0].empty() || fnd::equalsFolded(parts[0], endpoint.host);
        const bool portMatches = parts[1].empty() || socketPortNumber(parts[1]) == endpoint.port;
        if (!hostMatches || !portMatches) continue;
        if (!parts[2].empty()) endpoint.connectHost = parts[2];
        if (const auto to = socketPortNumber(parts[3])) endpoint.connectPort = *to;
        break;
    }
    return endpoint;
}

void SocketManager::report(std::int64_t state) {
    if (const auto block = socketLinkStatus_) block(state);
}

void SocketManager::cancelReconnect() {
    if (pendingReconnect_) fnd::RunLoop::main().cancel(*pendingReconnect_);
    pendingReconnect_.reset();
}

void SocketManager::socketConnect() {
    socketCutOffConnect();
    ++generation_;
    webSocket_ = std::make_shared<Connection>(network_->io(), weak_from_this(), generation_);
    webSocket_->start(endpoint());
    fnd::log("socket 开始链接");
    report(kLinkConnecting);
}

void SocketManager::socketCutOffConnect() {
    // A reconnection still pending after a failure is dropped: the page decides when to connect.
    cancelReconnect();
    // So is the empty answer of a send that found no connection: the hooks it was meant for may
    // belong to a page that has gone, and the next page's hooks must not get it.
    for (const auto id : pendingEmptyAnswers_) fnd::RunLoop::main().cancel(id);
    pendingEmptyAnswers_.clear();
    if (webSocket_) {
        webSocket_->detachAndClose();
        webSocket_.reset();
        ++generation_;
    }
    report(kLinkCutOff);
}

bool SocketManager::socketIsConnect() const { return webSocket_ != nullptr; }

std::size_t SocketManager::messagesAwaitingMainLoop() const {
    return webSocket_ ? webSocket_->messagesAwaitingMainLoop() : 0;
}

std::size_t SocketManager::pongNoticesAwaitingMainLoop() const {
    return webSocket_ ? webSocket_->pongNoticesAwaitingMainLoop() : 0;
}

void SocketManager::socketSendData(const fnd::Bytes& data) { sendOrAnswerEmpty(std::string(data.begin(), data.end()), true); }

void SocketManager::socketSendData(const std::string& text) { sendOrAnswerEmpty(text, false); }

void SocketManager::sendOrAnswerEmpty(std::string payload, bool binary) {
    if (webSocket_ && webSocket_->openOnMain) {
        webSocket_->send(std::move(payload), binary);
        return;
    }
    const auto id = std::make_shared<fnd::TaskId>(0);
    *id = fnd::RunLoop::main().postAfter(1.0, [weak = weak_from_this(), id] {
        const auto self = weak.lock();
        if (!self) return;
        std::erase(self->pendingEmptyAnswers_, *id);
        if (const auto block = self->socketReciveData_) block(fnd::Json::array());
        self->report(kLinkDelivered);
    });
    pendingEmptyAnswers_.push_back(*id);
}

void SocketManager::webSocketDidOpen(std::uint64_t generation) {
    if (generation != generation_ || !webSocket_) return;
    webSocket_->openOnMain = true;
    fnd::log("socket 链接成功");
    if (const auto block = socketPongData_) block();
    report(kLinkOpen);
}

void SocketManager::webSocketDidReceiveMessage(std::uint64_t generation, const std::optional<fnd::Json>& object) {
    if (generation != generation_ || !webSocket_) return;
    fnd::log("socket 收到消息 Received");
    if (object && object->is_object() && object->value("type", fnd::Json()) == "ping") {
        webSocket_->ping(fnd::dumpJsonPretty(fnd::Json{{"type", "pong"}}));
        return;
    }
    if (const auto block = socketReciveData_) block(object);
    report(kLinkDelivered);
}

void SocketManager::webSocketDidFailWithError(std::uint64_t generation, const std::string& error) {
    if (generation != generation_ || !webSocket_) return;
    fnd::log(fnd::stringWithFormat("Websocket 链接失败 %@", error));
    report(kLinkFailed);
    socketCutOffConnect();
    pendingReconnect_ = fnd::RunLoop::main().postAfter(kReconnectDelay, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->pendingReconnect_.reset();
            self->socketConnect();
        }
    });
}

void SocketManager::webSocketDidClose(std::uint64_t generation) {
    if (generation != generation_ || !webSocket_) return;
    fnd::log("socket 关闭");
    socketCutOffConnect();
}

// A pong only shows the server is there; it is not logged, as a server may send them without end.
void SocketManager::webSocketDidReceivePong(std::uint64_t) {}
