/*
 * Tries a movie once through libavformat and reports whether it has streams, and its duration.
 * Remote bodies are fetched whole into memory and handed to libavformat through custom I/O
 * contexts; other addresses go to libavformat's own I/O. One ProbeState, living on the stack of
 * probeMovie and reached through the format context's opaque pointer, links the open and close
 * callbacks: it lists the live memory contexts and keeps the reason of a failed fetch. The format
 * context has to be closed before the memory contexts it reads from are freed.
 */
#include "platform/services/MoviePlayerProbe.h"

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
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

namespace svc {

namespace {

// Given to each request separately: a playlist and its segments do not share one allowance.
constexpr double kFetchTimeoutSeconds = 20;
constexpr int kBufferSize = 32 * 1024;

bool isRemote(std::string_view url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// A fetched body that libavformat reads from memory.
struct MemoryFile {
    std::string data;
    // Stays within 0 and data.size(); seekMemory refuses anything else, so the subtraction in
    // readMemory cannot wrap.
    std::size_t position = 0;
};

// Copies what is left, up to `size`: a 40000-byte body asked for 32768 bytes at a time gives
// 32768, then 7232, then end of file.
int readMemory(void* opaque, std::uint8_t* buffer, int size) {
    auto& file = *static_cast<MemoryFile*>(opaque);
    const std::size_t left = file.data.size() - file.position;
    // The end has to be reported as AVERROR_EOF; libavformat does not take 0 as an end of file.
    if (left == 0) return AVERROR_EOF;
    const std::size_t count = std::min(left, static_cast<std::size_t>(size));
    std::memcpy(buffer, file.data.data() + file.position, count);
    file.position += count;
    return static_cast<int>(count);
}

std::int64_t seekMemory(void* opaque, std::int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(opaque);
    const auto size = static_cast<std::int64_t>(file.data.size());
    // A question about the size, not a move: the position stays.
    if (whence == AVSEEK_SIZE) return size;
    std::int64_t target = offset;
    // AVSEEK_FORCE may be combined with the origin, so it is masked off before comparing. With
    // 1000 bytes, offset -100 from SEEK_END gives 900.
    if ((whence & ~AVSEEK_FORCE) == SEEK_CUR) target += static_cast<std::int64_t>(file.position);
    if ((whence & ~AVSEEK_FORCE) == SEEK_END) target += size;
    // The position just past the last byte is allowed; the next read there returns end of file.
    if (target < 0 || target > size) return AVERROR(EINVAL);
    file.position = static_cast<std::size_t>(target);
    return target;
}

// The memory files opened for one probe, by the contexts reading them.
struct ProbeState {
    // Tells closeNested which contexts are ours to free and which avio_open2 made.
    std::set<AVIOContext*> memoryContexts;
    // Preferred to libavformat's error text, which would only show the general code openNested
    // returned.
    std::string failure;
};

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// GETs an address through the program's URL loading; none (and the reason) on failure.
bool fetch(const std::string& url, std::string& body, std::string& reason) {
    const auto parsed = fnd::Url::parse(url);
    if (!parsed) {
        reason = "bad address";
        return false;
    }
    auto result = fnd::UrlSession::sendSynchronousRequest(
        fnd::UrlRequest(*parsed, fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, kFetchTimeoutSeconds));
    if (result.error) {
        reason = result.error->localizedDescription;
        return false;
    }
    // An error page still has a body; refusing it here keeps it from being parsed as a movie.
    if (result.response.statusCode >= 400) {
        reason = "HTTP " + std::to_string(result.response.statusCode);
        return false;
    }
    body = std::move(result.data);
    return true;
}

// On success the context owns both the buffer and the MemoryFile, until freeMemoryContext; on
// failure both are released here and the result is null.
AVIOContext* memoryContext(ProbeState& state, std::string body) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer) return nullptr;
    auto* file = new MemoryFile{std::move(body), 0};
    AVIOContext* context = avio_alloc_context(buffer, kBufferSize, 0, file, readMemory, nullptr, seekMemory);
    if (!context) {
        av_free(buffer);
        delete file;
        return nullptr;
    }
    state.memoryContexts.insert(context);
    return context;
}

// avio_context_free releases only the context itself, so the MemoryFile and the buffer go first.
// The buffer is taken from the context because libavformat may have replaced the one it was given.
void freeMemoryContext(ProbeState& state, AVIOContext* context) {
    state.memoryContexts.erase(context);
    delete static_cast<MemoryFile*>(context->opaque);
    av_freep(&context->buffer);
    avio_context_free(&context);
}

// libavformat calls this for whatever a playlist refers to. A remote address is downloaded
// completely before the call returns.
int openNested(AVFormatContext* format, AVIOContext** pb, const char* url, int flags, AVDictionary** options) {
    auto& state = *static_cast<ProbeState*>(format->opaque);
    if (!isRemote(url)) return avio_open2(pb, url, flags, &format->interrupt_callback, options);
    std::string body;
    if (!fetch(url, body, state.failure)) return AVERROR(EIO);
    *pb = memoryContext(state, std::move(body));
    return *pb ? 0 : AVERROR(ENOMEM);
}

int closeNested(AVFormatContext* format, AVIOContext* pb) {
    auto& state = *static_cast<ProbeState*>(format->opaque);
    if (state.memoryContexts.count(pb)) {
        freeMemoryContext(state, pb);
    } else {
        avio_close(pb);
    }
    return 0;
}

std::string localPath(const std::string& url) {
    if (url.rfind("file://", 0) == 0) return url.substr(7);
    return url;
}

}  // namespace

MovieProbeResult probeMovie(const std::string& contentURL) {
    // The log level belongs to the whole process, so it is set once, at the first probe.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    ProbeState state;
    AVFormatContext* format = avformat_alloc_context();
    if (!format) return {false, 0, "out of memory"};
    format->opaque = &state;
    format->io_open = openNested;
    format->io_close2 = closeNested;
    const bool remote = isRemote(contentURL);
    AVIOContext* top = nullptr;
    if (remote) {
        std::string body;
        // An empty failure below means the fetch worked and memoryContext did not, hence "out of
        // memory".
        if (!fetch(contentURL, body, state.failure) || !(top = memoryContext(state, std::move(body)))) {
            avformat_free_context(format);
            return {false, 0, state.failure.empty() ? "out of memory" : state.failure};
        }
        format->pb = top;
        // Marks the reader as the caller's: closing the format leaves it alone, and it is freed at
        // the end of the probe.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    // A local playlist names its segments without extensions ("id0").
    AVDictionary* options = nullptr;
    av_dict_set(&options, "allowed_extensions", "ALL", 0);
    av_dict_set(&options, "allowed_segment_extensions", "ALL", 0);
    av_dict_set(&options, "extension_picky", "0", 0);
    // Segments come through our reader, not libavformat's own HTTP connections to reuse.
    av_dict_set(&options, "http_persistent", "0", 0);
    av_dict_set(&options, "http_multiple", "0", 0);
    const std::string name = remote ? contentURL : localPath(contentURL);
    const int opened = avformat_open_input(&format, name.c_str(), nullptr, &options);
    // avformat_open_input leaves the options nobody used in the dictionary, which is ours to free
    // whether or not it opened.
    av_dict_free(&options);
    MovieProbeResult result;
    if (opened < 0) {
        // avformat_open_input frees the context on failure; a custom top-level reader stays ours.
        result.reason = state.failure.empty() ? errorText(opened) : state.failure;
    } else {
        const int found = avformat_find_stream_info(format, nullptr);
        if (found < 0 || format->nb_streams == 0) {
            result.reason = state.failure.empty() ? (found < 0 ? errorText(found) : "no streams") : state.failure;
        } else {
            result.playable = true;
            // Counted in AV_TIME_BASE units, millionths of a second: 20000000 gives 20.0. An
            // unknown duration is negative and leaves 0.
            if (format->duration > 0) result.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
        }
        avformat_close_input(&format);
    }
    if (top) freeMemoryContext(state, top);
    // Walks a copy, since freeMemoryContext erases from the set itself.
    for (AVIOContext* left : std::set<AVIOContext*>(state.memoryContexts)) freeMemoryContext(state, left);
    return result;
}

}  // namespace svc
