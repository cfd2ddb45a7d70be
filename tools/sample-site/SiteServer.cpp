#include "SiteServer.h"

#include "CookiePictureRoute.h"
#include "EndlessPictureRoute.h"
#include "SiteCompression.h"
#include "SlowMovieStart.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace site {

namespace {

std::string requestHost(const httplib::Request& request) {
    std::string host = request.get_header_value("Host");
    if (!host.empty() && host.front() == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return host;
}

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string readContentFile(const std::filesystem::path& path, bool& ok) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    ok = static_cast<bool>(file) || file.eof();
    return text.str();
}

}  // namespace

SiteServer::SiteServer(Options options)
    : options_(std::move(options)), content_(options_.content, options_.overlay), log_(options_.log),
      clock_(std::make_shared<SiteClock>(options_.startMinuteOfDay, options_.speed)), routes_(dynamicRoutes(clock_, options_.commentStep, options_.leadsHere)),
      textLive_(clock_, log_, options_.wsDropEvery, options_.wsPingEvery) {
    routes_.push_back(endlessPictureRoute(log_));
    routes_.push_back(cookiePictureRoute(content_));
}

SiteServer::~SiteServer() { stop(); }

void SiteServer::serve(const httplib::Request& request, httplib::Response& response, const std::string& scheme) {
    const std::string host = requestHost(request);
    answer(request, response, host);
    // Logged once answered: a request seen in the log had its answer made, so a test that moves
    // the site's clock after seeing it does not change what it was told.
    log_.record(request, scheme, host);
    compressReplyFor(request, response);
}

void SiteServer::answer(const httplib::Request& request, httplib::Response& response, const std::string& host) {
    // An overlay's file replaces a route's answer too (a test makes an endpoint fail that way).
    if (const auto overlaid = content_.resolveOverlay(host, request.path)) return answerFile(*overlaid, response);
    for (const auto& route : routes_) {
        DynamicRoute::Parts parts;
        if ((route.host.empty() || route.host == host) && matchRoutePath(route.path, request.path, parts) &&
            (!route.accepts || route.accepts(parts)) && (!route.acceptsRequest || route.acceptsRequest(request))) {
            route.reply(request, response, parts);
            return;
        }
    }
    const auto file = content_.resolve(host, request.path);
    if (!file) return notFound(response);
    if (options_.slowMovieStart > 0 && asksForAMoviesStart(request)) holdAnswer(options_.slowMovieStart);
    answerFile(*file, response);
}

void SiteServer::notFound(httplib::Response& response) {
    response.status = 404;
    response.set_content("{\"error\":\"not found\"}", "application/json; charset=utf-8");
}

void SiteServer::answerFile(const std::filesystem::path& file, httplib::Response& response) {
    bool ok = false;
    const std::string body = readContentFile(file, ok);
    if (!ok) return notFound(response);
    response.set_content(body, SiteContent::contentTypeFor(file));
}

void SiteServer::configure(httplib::Server& server, const std::string& scheme) {
    // Headers and body go out in two writes; without this the body can wait for a delayed ACK.
    server.set_tcp_nodelay(true);
    // One request per connection: stop() waits for every connection's thread, and the thread of
    // a connection its client keeps open idle would wait out the keep-alive time.
    server.set_keep_alive_max_count(1);
    // A client on a loaded machine can take seconds between its TLS handshake and its request:
    // the library's five seconds (to the request's first byte, then between reads) would close
    // such a connection unanswered, which the client sees as a lost connection. Servers on the
    // web wait far longer.
    server.set_keep_alive_timeout(30);
    server.set_read_timeout(30, 0);
    server.set_write_timeout(30, 0);
    const auto handler = [this, scheme](const httplib::Request& request, httplib::Response& response) {
        serve(request, response, scheme);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Patch(".*", handler);
    server.Options(".*", handler);
}

bool SiteServer::start(std::string& error) {
    std::error_code failure;
    if (!std::filesystem::is_directory(options_.content, failure)) {
        error = "the content folder " + options_.content.string() + " does not exist";
        return false;
    }
    // A misspelt overlay would otherwise serve the plain content, and a run relying on it would
    // fail far from the cause.
    if (options_.overlay && !std::filesystem::is_directory(*options_.overlay, failure)) {
        error = "the overlay folder " + options_.overlay->string() + " does not exist";
        return false;
    }
    const auto hostNames = hostNamesFromTable(options_.hosts, error);
    if (!error.empty()) return false;
    if (!certificates_.prepare(options_.state, hostNames, error)) return false;

    http_ = std::make_unique<httplib::Server>();
    https_ = std::make_unique<httplib::SSLServer>([this, &error](SSL_CTX& context) {
        return certificates_.install(context, error);
    });
    if (!https_->is_valid()) {
        if (error.empty()) error = "the https listener cannot be set up";
        return false;
    }
    configure(*http_, "http");
    configure(*https_, "https");
    const auto bind = [](httplib::Server& server, int port) {
        if (port == 0) return server.bind_to_any_port("127.0.0.1");
        return server.bind_to_port("127.0.0.1", port) ? port : -1;
    };
    httpPort_ = bind(*http_, options_.httpPort);
    httpsPort_ = bind(*https_, options_.httpsPort);
    if (httpPort_ <= 0 || httpsPort_ <= 0) {
        error = "a port cannot be bound (http " + std::to_string(options_.httpPort) + ", https " +
                std::to_string(options_.httpsPort) + ")";
        return false;
    }
    if (!textLive_.start(options_.wsPort, error)) return false;
    httpThread_ = std::thread([this] { http_->listen_after_bind(); });
    httpsThread_ = std::thread([this] { https_->listen_after_bind(); });
    // The env file may only be written once both listeners accept connections.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!http_->is_running() || !https_->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            error = "the listeners did not start";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void SiteServer::stop() {
    if (http_) http_->stop();
    if (https_) https_->stop();
    if (httpThread_.joinable()) httpThread_.join();
    if (httpsThread_.joinable()) httpsThread_.join();
    textLive_.stop();
}

std::string SiteServer::environmentText() const {
    // The text-live socket connects to port 8989 of its host.
    const std::string connectTo = ":80:127.0.0.1:" + std::to_string(httpPort_) + ",:443:127.0.0.1:" +
                                  std::to_string(httpsPort_) + ",:8989:127.0.0.1:" + std::to_string(textLive_.port());
    return "QUORVEX_CONNECT_TO=" + shellQuoted(connectTo) + "\nQUORVEX_CA_FILE=" +
           shellQuoted(certificates_.caFile().string()) + "\n";
}

bool writeEnvironmentFile(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path temporary = path.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

}  // namespace site
