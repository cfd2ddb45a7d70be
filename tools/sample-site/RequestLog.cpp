/*
 * Writes requests, broken-off answers and WebSocket events to a log file, one JSON object per
 * line. Each record method returns at once when no file is set; otherwise it builds its entry
 * without a lock and hands the finished line to append, which alone takes the mutex. For requests,
 * formFields and bodySize first work out the form and the size from the kind of body that came.
 */
#include "RequestLog.h"

#include "platform/foundation/crypto/Hex.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

namespace site {

namespace {

std::string isoTimeNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part within the second: a count ending in 045 gives 45, which "%03d"
    // below writes as ".045".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    // gmtime_r fills the caller's own struct, so threads logging at once do not share a buffer; it
    // gives UTC, which the "Z" states.
    gmtime_r(&seconds, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(millis));
    return full;
}

// Gives an empty object for a body that is no form. When a name comes twice, the later value
// replaces the earlier one.
nlohmann::ordered_json formFields(const httplib::Request& request) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    if (request.is_multipart_form_data()) {
        for (const auto& [name, item] : request.files) {
            fields[name] = item.filename.empty() ? item.content
                                                 : "<file " + item.filename + ", " + std::to_string(item.content.size()) + " bytes>";
        }
        return fields;
    }
    const std::string type = request.get_header_value("Content-Type");
    // Tests the start only, so a type followed by "; charset=UTF-8" is still taken as a form.
    if (type.rfind("application/x-www-form-urlencoded", 0) != 0) return fields;
    std::stringstream pairs(request.body);
    std::string pair;
    while (std::getline(pairs, pair, '&')) {
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        const std::string name = decodeFormComponent(pair.substr(0, equals));
        // Only the first "=" divides: "a=1=2" gives "1=2" for "a", and a lone "b" gives an empty
        // text.
        fields[name] = equals == std::string::npos ? "" : decodeFormComponent(pair.substr(equals + 1));
    }
    return fields;
}

// Multipart bodies are taken apart while they arrive: their size is the declared length.
std::size_t bodySize(const httplib::Request& request) {
    if (!request.body.empty()) return request.body.size();
    // A missing or unreadable header gives 0.
    return static_cast<std::size_t>(std::strtoull(request.get_header_value("Content-Length").c_str(), nullptr, 10));
}

}  // namespace

std::string decodeFormComponent(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && fnd::hexDigitValue(text[i + 1]) >= 0 &&
                   fnd::hexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(fnd::hexDigitValue(text[i + 1]) * 16 + fnd::hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void RequestLog::record(const httplib::Request& request, const std::string& scheme, const std::string& host) {
    if (!file_) return;
    // The query is cut from the raw target and logged as it was sent, still escaped, unlike the
    // form fields.
    const auto question = request.target.find('?');
    nlohmann::ordered_json entry = {
        {"time", isoTimeNow()},
        {"method", request.method},
        {"scheme", scheme},
        {"host", host},
        {"path", request.path},
        {"query", question == std::string::npos ? "" : request.target.substr(question + 1)},
        {"form", formFields(request)},
        {"body_size", bodySize(request)},
    };
    // Decoded form bytes need not be valid UTF-8, on which a plain dump would throw; `replace`
    // writes a substitute character instead. The indent of -1 keeps the entry on one line.
    append(entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

void RequestLog::recordClientLeft(const std::string& host, const std::string& path, std::size_t bytesSent) {
    if (!file_) return;
    const nlohmann::ordered_json entry = {
        {"time", isoTimeNow()}, {"scheme", "http"}, {"event", "client left"},
        {"host", host},         {"path", path},     {"body_sent", bytesSent},
    };
    append(entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

void RequestLog::recordEvent(const std::string& event, const std::string& peer, const std::string& detail) {
    if (!file_) return;
    const nlohmann::ordered_json entry = {
        {"time", isoTimeNow()}, {"scheme", "ws"}, {"event", event}, {"peer", peer}, {"detail", detail},
    };
    append(entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

void RequestLog::append(const std::string& line) {
    std::lock_guard lock(mutex_);
    // The file is opened for each line and closed at the end of this statement, so the line is
    // written out before the lock is released. If it cannot be opened, the line is dropped
    // silently.
    std::ofstream(*file_, std::ios::app | std::ios::binary) << line;
}

}  // namespace site
