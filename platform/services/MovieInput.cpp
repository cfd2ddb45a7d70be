#include "platform/services/MovieInput.h"

#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlSession.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>

namespace svc {

namespace {

constexpr int kInputBufferSize = 32 * 1024;
std::atomic<double> fetchTimeoutSeconds{20};

bool isRemoteAddress(std::string_view url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

bool hasOtherScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;  // a path (or a drive letter)
    const std::string_view scheme = url.substr(0, colon);
    if (scheme.find('/') != std::string_view::npos) return false;
    return scheme != "http" && scheme != "https" && scheme != "file";
}

// A fetched body that libavformat reads from memory.
struct MemoryFile {
    std::string data;
    std::size_t position = 0;
};

int readMemoryFile(void* opaque, std::uint8_t* buffer, int size) {
    auto& file = *static_cast<MemoryFile*>(opaque);
    const std::size_t left = file.data.size() - file.position;
    if (left == 0) return AVERROR_EOF;
    const std::size_t count = std::min(left, static_cast<std::size_t>(size));
    std::memcpy(buffer, file.data.data() + file.position, count);
    file.position += count;
    return static_cast<int>(count);
}

std::int64_t seekMemoryFile(void* opaque, std::int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(opaque);
    const auto size = static_cast<std::int64_t>(file.data.size());
    if (whence == AVSEEK_SIZE) return size;
    std::int64_t target = offset;
    if ((whence & ~AVSEEK_FORCE) == SEEK_CUR) target += static_cast<std::int64_t>(file.position);
    if ((whence & ~AVSEEK_FORCE) == SEEK_END) target += size;
    if (target < 0 || target > size) return AVERROR(EINVAL);
    file.position = static_cast<std::size_t>(target);
    return target;
}

}  // namespace

std::string mediaErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct MovieInput::State {
    AVFormatContext* format = nullptr;
    AVIOContext* top = nullptr;
    std::set<AVIOContext*> memoryContexts;
    mutable std::mutex failureMutex;
    std::string failure;
    std::atomic<bool> interrupted{false};

    ~State() {
        if (format) avformat_close_input(&format);
        if (top) freeMemoryContext(top);
        for (AVIOContext* left : std::set<AVIOContext*>(memoryContexts)) freeMemoryContext(left);
    }

    void setFailure(std::string reason) {
        const std::lock_guard lock(failureMutex);
        failure = std::move(reason);
    }
    std::string currentFailure() const {
        const std::lock_guard lock(failureMutex);
        return failure;
    }

    // GETs an address through the program's URL loading; false (and the reason) on failure.
    bool fetch(const std::string& url, std::string& body) {
        if (interrupted) return false;
        const auto parsed = fnd::Url::parse(url);
        if (!parsed) {
            setFailure("bad address");
            return false;
        }
        auto result = fnd::UrlSession::sendSynchronousRequest(
            fnd::UrlRequest(*parsed, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, fetchTimeoutSeconds));
        if (result.error) {
            setFailure(result.error->localizedDescription);
            return false;
        }
        if (result.response.statusCode >= 400) {
            setFailure("HTTP " + std::to_string(result.response.statusCode));
            return false;
        }
        body = std::move(result.data);
        return true;
    }

    AVIOContext* memoryContext(std::string body) {
        auto* buffer = static_cast<unsigned char*>(av_malloc(kInputBufferSize));
        if (!buffer) return nullptr;
        auto* file = new MemoryFile{std::move(body), 0};
        AVIOContext* context =
            avio_alloc_context(buffer, kInputBufferSize, 0, file, readMemoryFile, nullptr, seekMemoryFile);
        if (!context) {
            av_free(buffer);
            delete file;
            return nullptr;
        }
        memoryContexts.insert(context);
        return context;
    }

    void freeMemoryContext(AVIOContext* context) {
        memoryContexts.erase(context);
        delete static_cast<MemoryFile*>(context->opaque);
        av_freep(&context->buffer);
        avio_context_free(&context);
    }
};

namespace {

int openNestedInput(AVFormatContext* format, AVIOContext** pb, const char* url, int flags, AVDictionary** options) {
    auto& state = *static_cast<MovieInput::State*>(format->opaque);
    if (!isRemoteAddress(url)) {
        if (hasOtherScheme(url)) return AVERROR_PROTOCOL_NOT_FOUND;
        return avio_open2(pb, url, flags, &format->interrupt_callback, options);
    }
    std::string body;
    if (!state.fetch(url, body)) return AVERROR(EIO);
    *pb = state.memoryContext(std::move(body));
    return *pb ? 0 : AVERROR(ENOMEM);
}

int closeNestedInput(AVFormatContext* format, AVIOContext* pb) {
    auto& state = *static_cast<MovieInput::State*>(format->opaque);
    if (state.memoryContexts.count(pb)) {
        state.freeMemoryContext(pb);
    } else {
        avio_close(pb);
    }
    return 0;
}

int inputInterrupted(void* opaque) { return static_cast<MovieInput::State*>(opaque)->interrupted ? 1 : 0; }

std::string localMoviePath(const std::string& url) {
    if (url.rfind("file://", 0) == 0) return url.substr(7);
    if (url.rfind("file:", 0) == 0) return url.substr(5);
    return url;
}

}  // namespace

void MovieInput::setFetchTimeout(double seconds) { fetchTimeoutSeconds = seconds; }

double MovieInput::fetchTimeout() { return fetchTimeoutSeconds; }

MovieInput::MovieInput(std::unique_ptr<State> state) : state_(std::move(state)) {}

MovieInput::~MovieInput() = default;

AVFormatContext* MovieInput::format() const { return state_->format; }

std::string MovieInput::lastFailure() const { return state_->currentFailure(); }

void MovieInput::interrupt() { state_->interrupted = true; }

std::unique_ptr<MovieInput> MovieInput::open(const std::string& contentURL, std::string& reason) {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    if (hasOtherScheme(contentURL)) {
        reason = "unsupported address scheme";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    AVFormatContext* format = avformat_alloc_context();
    if (!format) {
        reason = "out of memory";
        return nullptr;
    }
    format->opaque = state.get();
    format->io_open = openNestedInput;
    format->io_close2 = closeNestedInput;
    format->interrupt_callback = {inputInterrupted, state.get()};
    const bool remote = isRemoteAddress(contentURL);
    if (remote) {
        std::string body;
        if (!state->fetch(contentURL, body) || !(state->top = state->memoryContext(std::move(body)))) {
            avformat_free_context(format);
            const std::string failure = state->currentFailure();
            reason = failure.empty() ? "out of memory" : failure;
            return nullptr;
        }
        format->pb = state->top;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "allowed_extensions", "ALL", 0);
    av_dict_set(&options, "allowed_segment_extensions", "ALL", 0);
    av_dict_set(&options, "extension_picky", "0", 0);
    // Segments come through our reader, not libavformat's own HTTP connections to reuse.
    av_dict_set(&options, "http_persistent", "0", 0);
    av_dict_set(&options, "http_multiple", "0", 0);
    const std::string name = remote ? contentURL : localMoviePath(contentURL);
    const int opened = avformat_open_input(&format, name.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        // avformat_open_input frees the context on failure; a custom top-level reader stays ours.
        const std::string failure = state->currentFailure();
        reason = failure.empty() ? mediaErrorText(opened) : failure;
        return nullptr;
    }
    state->format = format;
    // A picture size is refused before anything is decoded or allocated for it.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters& parameters = *format->streams[i]->codecpar;
        if (parameters.codec_type == AVMEDIA_TYPE_VIDEO &&
            static_cast<long long>(parameters.width) * parameters.height > kMaxMoviePixels) {
            reason = "picture size " + std::to_string(parameters.width) + "x" + std::to_string(parameters.height) +
                     " not supported";
            return nullptr;
        }
    }
    const int found = avformat_find_stream_info(format, nullptr);
    if (found < 0 || format->nb_streams == 0) {
        const std::string failure = state->currentFailure();
        reason = failure.empty() ? (found < 0 ? mediaErrorText(found) : "no streams") : failure;
        return nullptr;
    }
    return std::unique_ptr<MovieInput>(new MovieInput(std::move(state)));
}

}  // namespace svc
