/*
 * Turns pieces of media files into one timeline and exports it as a movie. Assets record what
 * probing found, the composition checks each range against its asset and keeps one sorted segment
 * list per media type, and the session hands both lists to writeQuickTimeMovie(). Tracks must be
 * added before ranges are inserted. An export has two halves: exportAsynchronously() records the
 * request, and run() does the work from the main loop. All sessions share one test state.
 */
#include "platform/services/MediaComposition.h"

#include <algorithm>
#include <map>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/services/MovieFiles.h"

namespace svc {

namespace {

// What tests observed or scripted (main thread only).
struct MediaTestState {
    std::vector<MediaExportSession::Request> requests;
    std::optional<fnd::Error> nextFailure;
};

MediaTestState& testState() {
    static MediaTestState state;
    return state;
}

fnd::Error mediaError(long code, const std::string& description) {
    return fnd::Error{kMediaErrorDomain, code, description, nullptr};
}

}  // namespace

std::shared_ptr<MediaAsset> MediaAsset::open(const std::filesystem::path& path) {
    std::shared_ptr<MediaAsset> asset(new MediaAsset());
    asset->path_ = path;
    const auto probe = probeMediaFile(path);
    // A negative stream index means the file has no such stream.
    asset->hasVideo_ = probe.videoStream >= 0;
    asset->hasAudio_ = probe.audioStream >= 0;
    asset->duration_ = probe.duration;
    return asset;
}

bool MediaAsset::hasTrack(MediaType type) const { return type == MediaType::Video ? hasVideo_ : hasAudio_; }

std::shared_ptr<MediaComposition> MediaComposition::create() {
    return std::shared_ptr<MediaComposition>(new MediaComposition());
}

void MediaComposition::addMutableTrack(MediaType type) {
    (type == MediaType::Video ? hasVideoTrack_ : hasAudioTrack_) = true;
}

std::optional<fnd::Error> MediaComposition::insertTimeRange(const MediaTimeRange& range, const MediaAsset& asset,
                                                            MediaType type, double atTime) {
    const bool hasTrack = type == MediaType::Video ? hasVideoTrack_ : hasAudioTrack_;
    if (!hasTrack || !asset.hasTrack(type))
        return mediaError(kMediaErrorUnknown, "The operation could not be completed");
    // The small slack absorbs rounding in the sum: 0.1 + 0.2 comes out slightly above 0.3 and
    // would otherwise be refused for an asset 0.3 seconds long.
    if (range.start < 0 || range.duration <= 0 || range.start + range.duration > asset.duration() + 1e-9 ||
        atTime < 0) {
        return mediaError(kMediaErrorUnknown, "The operation could not be completed");
    }
    auto& track = type == MediaType::Video ? video_ : audio_;
    // Makes room in this track only; the other kind keeps its times. With segments at 0 and 5,
    // inserting 2 seconds at 5 moves the second to 7, and the sorted starts become 0, 5, 7.
    for (auto& segment : track) {
        if (segment.at >= atTime) segment.at += range.duration;
    }
    track.push_back({asset.path(), range, atTime});
    std::stable_sort(track.begin(), track.end(), [](const Segment& a, const Segment& b) { return a.at < b.at; });
    return std::nullopt;
}

const std::vector<MediaComposition::Segment>& MediaComposition::segments(MediaType type) const {
    return type == MediaType::Video ? video_ : audio_;
}

// The later end of the two tracks: video ending at 8 and audio at 7.5 give 8. An empty composition
// gives 0.
double MediaComposition::duration() const {
    double end = 0;
    for (const auto* track : {&video_, &audio_}) {
        for (const auto& segment : *track) end = std::max(end, segment.at + segment.range.duration);
    }
    return end;
}

std::shared_ptr<MediaExportSession> MediaExportSession::create(std::shared_ptr<const MediaComposition> composition,
                                                               const std::string& presetName) {
    if (!composition) return nullptr;
    std::shared_ptr<MediaExportSession> session(new MediaExportSession());
    session->composition_ = std::move(composition);
    session->presetName_ = presetName;
    return session;
}

void MediaExportSession::exportAsynchronously(std::function<void()> completion) {
    // The request fixes the output settings as they are now, so setters called before the export
    // runs do not affect it. The segments themselves are read from the composition in run().
    Request request{presetName_, outputPath_, outputFileType_, optimize_, {}};
    for (const auto& segment : composition_->segments(MediaType::Video)) request.videoSources.push_back(segment.source);
    testState().requests.push_back(request);
    status_ = Status::Exporting;
    // Capturing self keeps the session alive until the export is done, even if the caller lets go
    // of it. The completion runs after run(), so it sees the final status and error.
    fnd::RunLoop::main().post([self = shared_from_this(), request, completion = std::move(completion)] {
        self->run(request);
        if (completion) completion();
    });
}

void MediaExportSession::run(const Request& request) {
    auto& state = testState();
    // Taking the scripted failure out of the shared state makes it hit one export only. The checks
    // below run only while no failure is set, so the first one found is reported.
    std::optional<fnd::Error> failure = std::exchange(state.nextFailure, std::nullopt);
    if (!failure && fnd::FileSystem::exists(request.outputPath)) {
        failure = mediaError(kMediaErrorFileAlreadyExists, "File already exists");
    }
    // Only video sources are counted, so a composition holding sound alone fails here.
    if (!failure && (request.videoSources.empty() || request.outputPath.empty() ||
                     !fnd::FileSystem::isDirectory(request.outputPath.parent_path()))) {
        failure = mediaError(kMediaErrorUnknown, "The operation could not be completed");
    }
    if (!failure) {
        const MovieJob job{composition_->segments(MediaType::Video), composition_->segments(MediaType::Audio),
                           request.outputPath, request.shouldOptimizeForNetworkUse};
        if (const auto problem = writeQuickTimeMovie(job)) failure = mediaError(kMediaErrorUnknown, *problem);
    }
    status_ = failure ? Status::Failed : Status::Completed;
    // On success this stores an empty value, which clears the error of an earlier export by the
    // same session.
    error_ = std::move(failure);
}

std::vector<MediaExportSession::Request> MediaExportSession::requestsForTesting() { return testState().requests; }

void MediaExportSession::failNextExportForTesting(fnd::Error error) { testState().nextFailure = std::move(error); }

void MediaExportSession::resetForTesting() { testState() = MediaTestState(); }

}  // namespace svc
