/*
 * Joins ranges of media files into one QuickTime movie by copying their encoded packets, without
 * decoding them, and reads a file's streams and duration. A write first makes one output track per
 * kind of media from the first segment of that kind, then writes the header, then the packets of
 * the video segments followed by those of the audio segments, then the trailer. Failures travel up
 * as an optional text, where an empty optional means success. The media library has to be loaded
 * before the helpers run, so both public functions do that first.
 */
#include "platform/services/MovieFiles.h"

#include "platform/foundation/files/FileSystem.h"
#include "platform/services/MediaLibrary.h"


#include <memory>

namespace svc {

namespace {

struct InputCloser {
    void operator()(AVFormatContext* context) const { av().avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

Input openInput(const std::filesystem::path& path) {
    // A static's initialiser runs once even with several threads, so the process-wide log level is
    // set on the first open only.
    static const bool quiet = [] {
        av().av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)quiet;
    AVFormatContext* context = nullptr;
    // A local playlist names its segments without extensions ("id0"): any name is allowed.
    AVDictionary* options = nullptr;
    av().av_dict_set(&options, "allowed_extensions", "ALL", 0);
    av().av_dict_set(&options, "allowed_segment_extensions", "ALL", 0);
    av().av_dict_set(&options, "extension_picky", "0", 0);
    const int opened = av().avformat_open_input(&context, path.c_str(), nullptr, &options);
    // Opening leaves the entries it did not use in the dictionary, so it is freed on success and
    // failure alike. A failed open has already freed the context itself, so returning null leaks
    // nothing.
    av().av_dict_free(&options);
    if (opened < 0) return nullptr;
    Input input(context);
    if (av().avformat_find_stream_info(context, nullptr) < 0) return nullptr;
    return input;
}

struct OutputCloser {
    void operator()(AVFormatContext* context) const {
        // Freeing the context does not close its file, so that comes first. The pointer is still
        // null when the writer gave up before opening the file.
        if (context->pb) av().avio_closep(&context->pb);
        av().avformat_free_context(context);
    }
};
using Output = std::unique_ptr<AVFormatContext, OutputCloser>;

struct PacketFree {
    void operator()(AVPacket* packet) const { av().av_packet_free(&packet); }
};

int firstStream(AVFormatContext* context, AVMediaType type) {
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        if (context->streams[i]->codecpar->codec_type == type) return static_cast<int>(i);
    }
    return -1;
}

// One output stream fed from the segments of one track.
struct TrackWriter {
    // The stream stays null for a track without segments, and no packet is then copied to it. The
    // last decoding time carries over from one segment to the next, in the output stream's time
    // base.
    AVMediaType type;
    const std::vector<MediaComposition::Segment>* segments;
    AVStream* stream = nullptr;
    int64_t lastDts = AV_NOPTS_VALUE;
};

// Copies the packets of one segment's range into the output, shifted to its timeline place.
std::optional<std::string> copySegment(AVFormatContext* output, TrackWriter& track,
                                       const MediaComposition::Segment& segment) {
    const auto input = openInput(segment.source);
    if (!input) return "cannot read " + segment.source.string();
    const int index = firstStream(input.get(), track.type);
    if (index < 0) return "no track to copy in " + segment.source.string();
    const AVStream* in = input->streams[index];
    const AVRational seconds{1, AV_TIME_BASE};
    const double fileDuration = input->duration > 0 ? static_cast<double>(input->duration) / AV_TIME_BASE : 0;
    // A range within a millisecond of the file's length counts as the whole file: 9.9995 s of a 10
    // s file skips the range test, so rounding cannot cut the last packet.
    const bool whole = segment.range.start <= 0 && segment.range.duration >= fileDuration - 1e-3;
    // The place in the timeline goes from seconds through microseconds to the track's units: 2.5 s
    // is 2500000, which in a time base of 1/600 is 1500.
    const int64_t offset = av().av_rescale_q(static_cast<int64_t>(segment.at * AV_TIME_BASE), seconds, track.stream->time_base);
    const std::unique_ptr<AVPacket, PacketFree> packet(av().av_packet_alloc());
    int64_t base = AV_NOPTS_VALUE;
    while (av().av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index != index) {
            av().av_packet_unref(packet.get());
            continue;
        }
        // A file's times need not begin at 0, so they are counted from the track's first packet.
        // With a first decoding time of 900 and presentation time of 1800, these become 0 and 900
        // before rescaling.
        if (base == AV_NOPTS_VALUE) base = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (!whole && packet->pts != AV_NOPTS_VALUE) {
            const double at = static_cast<double>(packet->pts - base) * av_q2d(in->time_base);
            // The end is exclusive: a range from 2 s lasting 3 s keeps a packet at 2.0 and drops
            // one at 5.0. Reading goes on after a packet past the end, since packets come in
            // decoding order and an earlier picture may follow.
            if (at < segment.range.start || at >= segment.range.start + segment.range.duration) {
                av().av_packet_unref(packet.get());
                continue;
            }
        }
        const auto shift = [&](int64_t value) {
            if (value == AV_NOPTS_VALUE) return value;
            return av().av_rescale_q(value - base, in->time_base, track.stream->time_base) + offset;
        };
        packet->pts = shift(packet->pts);
        packet->dts = shift(packet->dts);
        packet->duration = av().av_rescale_q(packet->duration, in->time_base, track.stream->time_base);
        // Timestamps must keep rising where one part meets the next.
        if (track.lastDts != AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE && packet->dts <= track.lastDts) {
            // After a last time of 9000, a packet also at 9000 moves to 9001. Its presentation
            // time is then raised if it fell behind, as a picture cannot be shown before it is
            // decoded.
            packet->dts = track.lastDts + 1;
        }
        if (packet->pts != AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE && packet->pts < packet->dts) {
            packet->pts = packet->dts;
        }
        if (packet->dts != AV_NOPTS_VALUE) track.lastDts = packet->dts;
        packet->stream_index = track.stream->index;
        packet->pos = -1;
        const int written = av().av_write_frame(output, packet.get());
        // Writing a packet this way leaves its reference with the caller, so it is released here,
        // before a failed write returns.
        av().av_packet_unref(packet.get());
        if (written < 0) return "cannot write the movie";
    }
    return std::nullopt;
}

std::optional<std::string> addStream(AVFormatContext* output, TrackWriter& track) {
    if (track.segments->empty()) return std::nullopt;
    const auto input = openInput(track.segments->front().source);
    if (!input) return "cannot read " + track.segments->front().source.string();
    const int index = firstStream(input.get(), track.type);
    if (index < 0) return "no track to copy in " + track.segments->front().source.string();
    track.stream = av().avformat_new_stream(output, nullptr);
    if (!track.stream || av().avcodec_parameters_copy(track.stream->codecpar, input->streams[index]->codecpar) < 0) {
        return "cannot make the movie's track";
    }
    // The tag belongs to the source's container; zero lets the movie writer choose its own for the
    // codec.
    track.stream->codecpar->codec_tag = 0;
    // This is only a wish: writing the header may change the time base. The copying runs after the
    // header and so reads the final one.
    track.stream->time_base = input->streams[index]->time_base;
    return std::nullopt;
}

std::optional<std::string> writeInto(const MovieJob& job, const std::filesystem::path& file) {
    AVFormatContext* raw = nullptr;
    // The format is named outright because the file's name ends in ".part" and does not tell it.
    if (av().avformat_alloc_output_context2(&raw, nullptr, "mov", file.c_str()) < 0 || !raw) return "no movie writer";
    const Output output(raw);
    TrackWriter video{AVMEDIA_TYPE_VIDEO, &job.video};
    TrackWriter audio{AVMEDIA_TYPE_AUDIO, &job.audio};
    for (auto* track : {&video, &audio}) {
        if (auto problem = addStream(output.get(), *track)) return problem;
    }
    if (output->nb_streams == 0) return "nothing to write";
    if (av().avio_open(&output->pb, file.c_str(), AVIO_FLAG_WRITE) < 0) return "cannot create " + file.string();
    AVDictionary* options = nullptr;
    if (job.fastStart) av().av_dict_set(&options, "movflags", "faststart", 0);
    const int header = av().avformat_write_header(output.get(), &options);
    av().av_dict_free(&options);
    if (header < 0) return "cannot start the movie";
    for (auto* track : {&video, &audio}) {
        for (const auto& segment : *track->segments) {
            if (auto problem = copySegment(output.get(), *track, segment)) return problem;
        }
    }
    if (av().av_write_trailer(output.get()) < 0) return "cannot finish the movie";
    return std::nullopt;
}

}  // namespace

MediaProbe probeMediaFile(const std::filesystem::path& path) {
    MediaProbe probe;
    std::error_code error;
    std::string unavailable;
    // On failure the probe goes back with its default values, with no reason given.
    if (!std::filesystem::is_regular_file(path, error) || !loadMediaLibrary(unavailable)) return probe;
    const auto input = openInput(path);
    if (!input) return probe;
    probe.videoStream = firstStream(input.get(), AVMEDIA_TYPE_VIDEO);
    probe.audioStream = firstStream(input.get(), AVMEDIA_TYPE_AUDIO);
    if (input->duration > 0) probe.duration = static_cast<double>(input->duration) / AV_TIME_BASE;
    return probe;
}

std::optional<std::string> writeQuickTimeMovie(const MovieJob& job) {
    if (std::string unavailable; !loadMediaLibrary(unavailable)) return unavailable;
    auto partial = job.output;
    partial += ".part";
    // The movie writer opens the file it is given like any new file: made first, it stays 0600.
    if (std::FILE* made = fnd::FileSystem::openPrivateStream(partial, "wb")) std::fclose(made);
    // The output is closed by the time this returns, so the rename below moves a finished file.
    // Until then a movie already at the destination stays as it was.
    auto problem = writeInto(job, partial);
    std::error_code error;
    if (!problem) {
        std::filesystem::rename(partial, job.output, error);
        if (error) problem = "cannot store " + job.output.string();
    }
    if (problem) std::filesystem::remove(partial, error);
    return problem;
}

}  // namespace svc
