#include "tests/support/net/WebSocketPeer.h"
#include "tests/support/net/ObservedState.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <optional>
#include <thread>

namespace qvtest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

class WebSocketPeer::Impl : public std::enable_shared_from_this<Impl> {
public:
    // What the tests read.
    struct Observed {
        std::vector<Frame> frames;
        bool connected = false;
        int connections = 0;
        Handshake handshake;
    };

    // What the test sends, written in order on the I/O thread.
    struct Outgoing {
        enum class Kind { Text, Binary, Ping, Close, Drop } kind;
        std::string payload;
        std::uint16_t code = 1000;
    };

    Impl() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {}

    void start() {
        accept();
        thread_ = std::thread([self = shared_from_this()] { self->io_.run(); });
    }

    // Closes everything on the I/O thread; run() returns once no operation is left.
    void shutdown() {
        asio::post(io_, [self = shared_from_this()] {
            self->stopping_ = true;
            beast::error_code ignored;
            self->acceptor_.close(ignored);
            if (self->socket_) beast::get_lowest_layer(*self->socket_).close(ignored);
        });
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return acceptor_.local_endpoint().port(); }

    template <typename Predicate>
    bool waitFor(double seconds, Predicate predicate) {
        return state_.waitFor(seconds, predicate);
    }

    Observed observed() const { return state_.snapshot(); }

    void enqueue(Outgoing outgoing) {
        asio::post(io_, [self = shared_from_this(), outgoing = std::move(outgoing)] {
            self->outbox_.push_back(outgoing);
            if (!self->writing_) self->writeNext();
        });
    }

private:
    void accept() {
        if (stopping_) return;
        acceptor_.async_accept([self = shared_from_this()](beast::error_code error, tcp::socket socket) {
            if (error || self->stopping_) return;
            self->socket_.emplace(std::move(socket));
            self->socket_->control_callback([self](websocket::frame_type kind, beast::string_view payload) {
                const Frame::Kind recorded = kind == websocket::frame_type::ping   ? Frame::Kind::Ping
                                             : kind == websocket::frame_type::pong ? Frame::Kind::Pong
                                                                                   : Frame::Kind::Close;
                self->record({recorded, std::string(payload)});
            });
            // The upgrade request is read first so that the test can see what the client sent.
            self->request_ = {};
            beast::http::async_read(self->socket_->next_layer(), self->buffer_, self->request_,
                                    [self](beast::error_code readError, std::size_t) {
                if (readError) return self->connectionEnded();
                Handshake handshake;
                handshake.target = std::string(self->request_.target());
                for (const auto& field : self->request_) {
                    handshake.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
                }
                self->update([&](Observed& o) { o.handshake = std::move(handshake); });
                self->socket_->async_accept(self->request_, [self](beast::error_code acceptError) {
                    if (acceptError) return self->connectionEnded();
                    self->update([](Observed& o) {
                        o.connected = true;
                        ++o.connections;
                    });
                    self->read();
                });
            });
        });
    }

    void read() {
        socket_->async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->connectionEnded();
            const Frame::Kind kind = self->socket_->got_text() ? Frame::Kind::Text : Frame::Kind::Binary;
            self->record({kind, beast::buffers_to_string(self->buffer_.data())});
            self->buffer_.consume(self->buffer_.size());
            self->read();
        });
    }

    void connectionEnded() {
        if (socket_) {
            beast::error_code ignored;
            beast::get_lowest_layer(*socket_).close(ignored);
        }
        socket_.reset();
        buffer_.consume(buffer_.size());
        outbox_.clear();
        writing_ = false;
        update([](Observed& o) { o.connected = false; });
        accept();
    }

    void record(Frame frame) {
        update([&](Observed& o) { o.frames.push_back(std::move(frame)); });
    }

    template <typename Change>
    void update(Change change) {
        state_.update(change);
    }

    void writeNext() {
        if (outbox_.empty() || !socket_) {
            writing_ = false;
            return;
        }
        writing_ = true;
        const Outgoing next = outbox_.front();
        outbox_.pop_front();
        auto self = shared_from_this();
        switch (next.kind) {
        case Outgoing::Kind::Text:
        case Outgoing::Kind::Binary: {
            auto payload = std::make_shared<std::string>(next.payload);
            socket_->text(next.kind == Outgoing::Kind::Text);
            socket_->async_write(asio::buffer(*payload),
                                 [self, payload](beast::error_code, std::size_t) { self->writeNext(); });
            break;
        }
        case Outgoing::Kind::Ping:
            ping_ = websocket::ping_data(next.payload.substr(0, 125).c_str());
            socket_->async_ping(ping_, [self](beast::error_code) { self->writeNext(); });
            break;
        case Outgoing::Kind::Close:
            socket_->async_close(websocket::close_reason(next.code), [self](beast::error_code) { self->writeNext(); });
            break;
        case Outgoing::Kind::Drop: {
            beast::error_code ignored;
            beast::get_lowest_layer(*socket_).close(ignored);
            writing_ = false;
            break;
        }
        }
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
    bool stopping_ = false;
    std::optional<websocket::stream<tcp::socket>> socket_;
    beast::flat_buffer buffer_;
    beast::http::request<beast::http::string_body> request_;
    websocket::ping_data ping_;
    std::deque<Outgoing> outbox_;
    bool writing_ = false;

    ObservedState<Observed> state_;
};

WebSocketPeer::WebSocketPeer() : impl_(std::make_shared<Impl>()) { impl_->start(); }

WebSocketPeer::~WebSocketPeer() { impl_->shutdown(); }

int WebSocketPeer::port() const { return impl_->port(); }

std::string WebSocketPeer::url() const { return "ws://127.0.0.1:" + std::to_string(port()); }

bool WebSocketPeer::waitForConnection(double seconds) {
    return impl_->waitFor(seconds, [](const Impl::Observed& o) { return o.connected; });
}

bool WebSocketPeer::waitForFrames(std::size_t count, double seconds) {
    return impl_->waitFor(seconds, [count](const Impl::Observed& o) { return o.frames.size() >= count; });
}

bool WebSocketPeer::waitForDisconnection(double seconds) {
    return impl_->waitFor(seconds, [](const Impl::Observed& o) { return !o.connected; });
}

bool WebSocketPeer::isConnected() const { return impl_->observed().connected; }

int WebSocketPeer::connectionCount() const { return impl_->observed().connections; }

std::vector<WebSocketPeer::Frame> WebSocketPeer::frames() const { return impl_->observed().frames; }

WebSocketPeer::Handshake WebSocketPeer::handshake() const { return impl_->observed().handshake; }

std::string WebSocketPeer::Handshake::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (beast::iequals(key, name)) return value;
    }
    return "";
}

void WebSocketPeer::sendText(const std::string& text) { impl_->enqueue({Impl::Outgoing::Kind::Text, text}); }

void WebSocketPeer::sendBinary(const std::string& data) { impl_->enqueue({Impl::Outgoing::Kind::Binary, data}); }

void WebSocketPeer::sendPing(const std::string& payload) { impl_->enqueue({Impl::Outgoing::Kind::Ping, payload}); }

void WebSocketPeer::close(std::uint16_t code) { impl_->enqueue({Impl::Outgoing::Kind::Close, "", code}); }

void WebSocketPeer::dropConnection() { impl_->enqueue({Impl::Outgoing::Kind::Drop, ""}); }

}  // namespace qvtest
