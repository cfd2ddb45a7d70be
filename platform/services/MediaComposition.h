#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace svc {

// Joining media files without re-encoding: open the parts as assets, insert their time ranges
// into a composition, export it. An asset's tracks and duration are probed from its file (a
// missing or unreadable file has none). The pass-through export writes a QuickTime movie by
// copying the packets of each track's ranges in timeline order (nothing is decoded), or fails
// as scripted. Main thread only; an export runs on the next turn of the main loop, where its
// completion runs too.

inline constexpr const char* kMediaErrorDomain = "AVFoundationErrorDomain";
inline constexpr long kMediaErrorUnknown = -11800;
inline constexpr long kMediaErrorFileAlreadyExists = -11823;

enum class MediaType { Video, Audio };

struct MediaTimeRange {
    double start = 0;
    double duration = 0;
};

class MediaAsset {
public:
    // Never null; a missing or empty file gives an asset without tracks.
    static std::shared_ptr<MediaAsset> open(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    double duration() const { return duration_; }
    bool hasTrack(MediaType type) const;

private:
    MediaAsset() = default;

    std::filesystem::path path_;
    double duration_ = 0;
    bool hasVideo_ = false;
    bool hasAudio_ = false;
};

class MediaComposition {
public:
    struct Segment {
        std::filesystem::path source;
        MediaTimeRange range;
        double at = 0;
    };

    static std::shared_ptr<MediaComposition> create();

    // Adds the composition's track of that kind (one per kind; adding again changes nothing).
    void addMutableTrack(MediaType type);
    // Inserts a range of the asset's track at `atTime` of the composition's track of the same
    // kind; what starts at or after `atTime` moves later by the range's duration.
    std::optional<fnd::Error> insertTimeRange(const MediaTimeRange& range, const MediaAsset& asset, MediaType type,
                                              double atTime);

    // A track's segments in timeline order.
    const std::vector<Segment>& segments(MediaType type) const;
    double duration() const;

private:
    MediaComposition() = default;

    bool hasVideoTrack_ = false;
    bool hasAudioTrack_ = false;
    std::vector<Segment> video_;
    std::vector<Segment> audio_;
};

class MediaExportSession : public std::enable_shared_from_this<MediaExportSession> {
public:
    enum class Status { Unknown, Exporting, Completed, Failed };
    static constexpr const char* kPresetPassthrough = "AVAssetExportPresetPassthrough";
    static constexpr const char* kFileTypeQuickTimeMovie = "com.apple.quicktime-movie";

    struct Request {
        std::string presetName;
        std::filesystem::path outputPath;
        std::string outputFileType;
        bool shouldOptimizeForNetworkUse = false;
        std::vector<std::filesystem::path> videoSources;  // in timeline order
    };

    static std::shared_ptr<MediaExportSession> create(std::shared_ptr<const MediaComposition> composition,
                                                      const std::string& presetName);

    void setOutputPath(const std::filesystem::path& path) { outputPath_ = path; }
    const std::filesystem::path& outputPath() const { return outputPath_; }
    void setOutputFileType(const std::string& type) { outputFileType_ = type; }
    void setShouldOptimizeForNetworkUse(bool on) { optimize_ = on; }
    // Writes the output on the next turn of the main loop, then runs the completion there. An
    // existing output file, a missing folder or an empty composition fail the export.
    void exportAsynchronously(std::function<void()> completion);

    Status status() const { return status_; }
    const std::optional<fnd::Error>& error() const { return error_; }

    // Every export started in this process.
    static std::vector<Request> requestsForTesting();
    // The next export fails with this error.
    static void failNextExportForTesting(fnd::Error error);
    // Forgets the requests and the scripted failure.
    static void resetForTesting();

private:
    MediaExportSession() = default;
    void run(const Request& request);

    std::shared_ptr<const MediaComposition> composition_;
    std::string presetName_;
    std::filesystem::path outputPath_;
    std::string outputFileType_;
    bool optimize_ = false;
    Status status_ = Status::Unknown;
    std::optional<fnd::Error> error_;
};

}  // namespace svc
