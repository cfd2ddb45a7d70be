#include "platform/services/MovieInput.h"

#include "platform/services/MediaLibrary.h"
#include "platform/services/RemoteMovieFile.h"
#include "platform/services/SegmentReadAhead.h"


#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <map>
#include <vector>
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

int readRemoteFile(void* opaque, std::uint8_t* buffer, int size) {
    return static_cast<RemoteMovieFile*>(opaque)->read(buffer, size);
}

std::int64_t seekRemoteFile(void* opaque, std::int64_t offset, int whence) {
    return static_cast<RemoteMovieFile*>(opaque)->seek(offset, whence);
}

}  // namespace

std::string mediaErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av().av_strerror(code, text, sizeof text);
    return text;
}

struct MovieInput::State {
    AVFormatContext* format = nullptr;
    AVIOContext* top = nullptr;
    // Remote reads: the top-level movie's when it is remote, and every nested one (a playlist,
    // a segment) then.
    bool remote = false;
    std::map<AVIOContext*, std::unique_ptr<RemoteMovieFile>> remoteFiles;
    // Every remote load goes through these; cancelling them interrupts every read.
    std::shared_ptr<fnd::UrlSession::SynchronousLoads> loads;
    std::shared_ptr<SegmentReadAhead> readAhead;
    // The movie's own address: reads that leave its host are outside content.
    std::string movieUrl;
    mutable std::mutex failureMutex;
    std::string failure;

    ~State() {
        if (format) av().avformat_close_input(&format);
        if (top) freeRemoteContext(top);
        while (!remoteFiles.empty()) freeRemoteContext(remoteFiles.begin()->first);
    }

    void setFailure(std::string reason) {
        const std::lock_guard lock(failureMutex);
        failure = std::move(reason);
    }
    std::string currentFailure() const {
        const std::lock_guard lock(failureMutex);
        return failure;
    }

    AVIOContext* remoteContext(const std::string& url) {
        auto* buffer = static_cast<unsigned char*>(av().av_malloc(kInputBufferSize));
        if (!buffer) return nullptr;
        auto file = std::make_unique<RemoteMovieFile>(url, movieUrl, *loads, fetchTimeoutSeconds, readAhead.get());
        AVIOContext* context =
            av().avio_alloc_context(buffer, kInputBufferSize, 0, file.get(), readRemoteFile, nullptr, seekRemoteFile);
        if (!context) {
            av().av_free(buffer);
            return nullptr;
        }
        remoteFiles.emplace(context, std::move(file));
        return context;
    }

    // Keeps the reason a remote read failed, for the player's error.
    void noteRemoteFailure(AVIOContext* context) {
        const auto it = remoteFiles.find(context);
        if (it != remoteFiles.end() && !it->second->failure().empty()) setFailure(it->second->failure());
    }

    void freeRemoteContext(AVIOContext* context) {
        noteRemoteFailure(context);
        remoteFiles.erase(context);
        av().av_freep(&context->buffer);
        av().avio_context_free(&context);
    }
};

namespace {

// Nested reads (a playlist's segments, its reloads) stay on the road of the movie itself: a
// remote movie reads only http(s) addresses, through the program's URL loading; a local one
// reads only local files.
int openNestedInput(AVFormatContext* format, AVIOContext** pb, const char* url, int flags, AVDictionary** options) {
    auto& state = *static_cast<MovieInput::State*>(format->opaque);
    if (state.remote) {
        if (!isRemoteAddress(url)) {
            state.setFailure("a remote movie may only refer to http(s) addresses");
            return AVERROR(EPERM);
        }
        // A segment's opening starts the read-ahead of the one after it.
        state.readAhead->opening(url);
        *pb = state.remoteContext(url);
        return *pb ? 0 : AVERROR(ENOMEM);
    }
    if (isRemoteAddress(url) || hasOtherScheme(url)) {
        state.setFailure("a local movie may only refer to local files");
        return AVERROR(EPERM);
    }
    av().av_dict_set(options, "protocol_whitelist", "file", 0);
    return av().avio_open2(pb, url, flags, &format->interrupt_callback, options);
}

int closeNestedInput(AVFormatContext* format, AVIOContext* pb) {
    auto& state = *static_cast<MovieInput::State*>(format->opaque);
    if (state.remoteFiles.count(pb)) {
        state.freeRemoteContext(pb);
    } else {
        av().avio_close(pb);
    }
    return 0;
}

int inputInterrupted(void* opaque) { return static_cast<MovieInput::State*>(opaque)->loads->isCancelled() ? 1 : 0; }

// A local movie's name for libavformat: always its file protocol, so that a path can never
// name another protocol ("file:concat:...", "file:http://...").
std::string localMovieName(const std::string& url) {
    std::string path = url;
    if (url.rfind("file://", 0) == 0) {
        path = url.substr(7);
    } else if (url.rfind("file:", 0) == 0) {
        path = url.substr(5);
    }
    return "file:" + path;
}

// Pictures larger than kMaxMoviePixels: the reason they are refused, or "".
std::string oversizedPicture(const AVFormatContext& format) {
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVCodecParameters& parameters = *format.streams[i]->codecpar;
        if (parameters.codec_type == AVMEDIA_TYPE_VIDEO &&
            static_cast<long long>(parameters.width) * parameters.height > kMaxMoviePixels) {
            return "picture size " + std::to_string(parameters.width) + "x" + std::to_string(parameters.height) +
                   " not supported";
        }
    }
    return "";
}

// Reads the streams' information with the pixel limit on the decoders it opens to find it.
int findStreamInfo(AVFormatContext* format) {
    const unsigned count = format->nb_streams;
    std::vector<AVDictionary*> options(count, nullptr);
    for (AVDictionary*& streamOptions : options) {
        av().av_dict_set_int(&streamOptions, "max_pixels", kMaxMoviePixels, 0);
    }
    const int found = av().avformat_find_stream_info(format, options.empty() ? nullptr : options.data());
    for (AVDictionary*& streamOptions : options) av().av_dict_free(&streamOptions);
    return found;
}

}  // namespace

void MovieInput::setFetchTimeout(double seconds) { fetchTimeoutSeconds = seconds; }

double MovieInput::fetchTimeout() { return fetchTimeoutSeconds; }

MovieInput::MovieInput(std::unique_ptr<State> state) : state_(std::move(state)) {}

MovieInput::~MovieInput() = default;

AVFormatContext* MovieInput::format() const { return state_->format; }

std::string MovieInput::lastFailure() const { return state_->currentFailure(); }

std::shared_ptr<fnd::UrlSession::SynchronousLoads> MovieInput::makeReads() {
    return std::make_shared<fnd::UrlSession::SynchronousLoads>(RemoteMovieFile::kWholeBodyLimit);
}

std::shared_ptr<SegmentReadAhead> MovieInput::makeReadAhead() {
    return std::make_shared<SegmentReadAhead>(
        [](fnd::UrlSession::SynchronousLoads& loads, const std::string& url, std::int64_t offset, bool allowsLocalNetwork) {
            return RemoteMovieFile::fetchPiece(loads, url, offset, fetchTimeoutSeconds, allowsLocalNetwork);
        });
}

std::unique_ptr<MovieInput> MovieInput::open(const std::string& contentURL, std::string& reason,
                                             std::shared_ptr<fnd::UrlSession::SynchronousLoads> reads,
                                             std::shared_ptr<SegmentReadAhead> readAhead) {
    if (!loadMediaLibrary(reason)) return nullptr;
    static const bool quiet = [] {
        av().av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    if (hasOtherScheme(contentURL)) {
        reason = "unsupported address scheme";
        return nullptr;
    }
    std::unique_ptr<MovieInput> input(new MovieInput(std::make_unique<State>()));
    State& state = *input->state_;
    state.loads = reads ? std::move(reads) : makeReads();
    state.readAhead = readAhead ? std::move(readAhead) : makeReadAhead();
    AVFormatContext* format = av().avformat_alloc_context();
    if (!format) {
        reason = "out of memory";
        return nullptr;
    }
    format->opaque = &state;
    format->io_open = openNestedInput;
    format->io_close2 = closeNestedInput;
    format->interrupt_callback = {inputInterrupted, &state};
    state.remote = isRemoteAddress(contentURL);
    state.movieUrl = contentURL;
    state.readAhead->setMovieAddress(contentURL);
    AVDictionary* options = nullptr;
    if (state.remote) {
        if (!(state.top = state.remoteContext(contentURL))) {
            av().avformat_free_context(format);
            reason = "out of memory";
            return nullptr;
        }
        format->pb = state.top;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
    } else {
        av().av_dict_set(&options, "protocol_whitelist", "file", 0);
    }
    av().av_dict_set(&options, "allowed_extensions", "ALL", 0);
    av().av_dict_set(&options, "allowed_segment_extensions", "ALL", 0);
    av().av_dict_set(&options, "extension_picky", "0", 0);
    // Segments come through our reader, not libavformat's own HTTP connections to reuse.
    av().av_dict_set(&options, "http_persistent", "0", 0);
    av().av_dict_set(&options, "http_multiple", "0", 0);
    const std::string name = state.remote ? contentURL : localMovieName(contentURL);
    const int opened = av().avformat_open_input(&format, name.c_str(), nullptr, &options);
    av().av_dict_free(&options);
    if (state.top) state.noteRemoteFailure(state.top);
    if (opened < 0) {
        // avformat_open_input frees the context on failure; a custom top-level reader stays ours.
        const std::string failure = state.currentFailure();
        reason = failure.empty() ? mediaErrorText(opened) : failure;
        return nullptr;
    }
    state.format = format;
    // A picture size is refused before anything is decoded or allocated for it, and again once
    // probing has found the sizes a container does not declare.
    reason = oversizedPicture(*format);
    if (!reason.empty()) return nullptr;
    const int found = findStreamInfo(format);
    if (state.top) state.noteRemoteFailure(state.top);
    if (found < 0 || format->nb_streams == 0) {
        const std::string failure = state.currentFailure();
        reason = failure.empty() ? (found < 0 ? mediaErrorText(found) : "no streams") : failure;
        return nullptr;
    }
    reason = oversizedPicture(*format);
    if (!reason.empty()) return nullptr;
    return input;
}

}  // namespace svc
