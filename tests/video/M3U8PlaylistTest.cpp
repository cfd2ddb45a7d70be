// Reading playlists for download: the media playlist reader, the segmented-video host's master
// and media playlists, and the reader's choice by address.
#include "tests/video/DownloadFixture.h"
#include "tests/support/net/ByteLimitReplies.h"

#include "platform/ui/alert/ActionSheet.h"
#include "video/DownItemInfo.h"
#include "video/DownManager.h"
#include "video/M3U8Handler.h"
#include "video/M3U8Playlist.h"

using namespace downloadtest;

namespace {

// The plain TESTs hand text straight to readMediaPlaylist, readMasterPlaylist and
// segmentedMediaBase and compare the parsed values, while the TEST_F cases drive the download
// queue or an M3U8Handler against the fixture's server. describe flattens a playlist into
// "duration address" strings, so that a mismatch prints as readable lines. In the queue cases a
// master address leads to a resolution sheet, and the tapped button decides which variant is
// fetched next. The handler cases set the delegate, and the limit where they use one, before
// praseOneM3U8Url starts the fetch, then wait with runUntil for the delegate or the server to show
// progress.
std::vector<std::string> describe(const M3U8Playlist& playlist) {
    std::vector<std::string> lines;
    for (const auto& segment : playlist.segments) {
        lines.push_back(std::to_string(segment.duration) + " " + segment.locationUrl);
    }
    return lines;
}

}  // namespace

TEST(M3U8PlaylistTest, MediaPlaylistsReadLineByLine) {
    // The rows share this base, so relative lines can be traced: seg0.ts lands beside index.m3u8
    // under /hls/match/, while /other/seg1.ts starts again from the root of the host.
    const std::string base = "http://vod.quorvex.test/hls/match/index.m3u8";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> segments;
    };
    // Durations are cut, not rounded: 9.97 gives 9 and 4.5 gives 4. The first comma ends the
    // number, so a title with commas of its own must not disturb the address after it. The last
    // two rows expect an empty playlist, not a null one, because the loop below dereferences the
    // result unchecked.
    const std::vector<Case> cases = {
        {"fractions truncate, the last address loses its line break",
         "#EXTM3U\n#EXTINF:9.97,\nhttp://a.test/0.ts\n#EXTINF:10,\nhttp://a.test/1.ts\n#EXT-X-ENDLIST\n",
         {"9 http://a.test/0.ts", "10 http://a.test/1.ts"}},
        {"a title after the comma", "#EXTINF:4.5,进球, 第二段\nhttp://a.test/0.ts\n", {"4 http://a.test/0.ts"}},
        {"CRLF and no final mark", "#EXTM3U\r\n#EXTINF:3,\r\nhttp://a.test/0.ts\r\n#EXTINF:2,\r\nhttp://a.test/1.ts",
         {"3 http://a.test/0.ts", "2 http://a.test/1.ts"}},
        {"relative lines resolve against the playlist", "#EXTINF:2,\nseg0.ts\n#EXTINF:2,\n/other/seg1.ts\n",
         {"2 http://vod.quorvex.test/hls/match/seg0.ts", "2 http://vod.quorvex.test/other/seg1.ts"}},
        {"a tag between the duration and the address",
         "#EXTINF:6,\n#EXT-X-PROGRAM-DATE-TIME:2026-12-13T10:00:00Z\nhttp://a.test/0.ts\n", {"6 http://a.test/0.ts"}},
        {"a key that encrypts nothing", "#EXT-X-KEY:METHOD=NONE\n#EXTINF:2,\nhttp://a.test/0.ts\n",
         {"2 http://a.test/0.ts"}},
        {"a comma before the first segment", "#EXTM3U\n#EXT-X-STREAM,X\n#EXTINF:5,\nhttp://a.test/0.ts\n",
         {"5 http://a.test/0.ts"}},
        {"no segment at all", "#EXTM3U\n#EXT-X-ENDLIST\n", {}},
        {"not a playlist", "<html>404</html>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto playlist = readMediaPlaylist(c.text, base);
        EXPECT_EQ(describe(*playlist), c.segments);
        // length counts segments, not seconds: the first row lasts 9 + 10 seconds but has a length
        // of 2.
        EXPECT_EQ(playlist->length, static_cast<std::int64_t>(c.segments.size()));
        // One row holds a key tag with METHOD=NONE, so the mere presence of such a tag must not
        // set the flag.
        EXPECT_FALSE(playlist->encrypted);
    }
    // Segments that would not play as stored on their own.
    for (const char* tag : {"#EXT-X-KEY:METHOD=AES-128,URI=\"k\"", "#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"k\"",
                            "#EXT-X-KEY:URI=\"k\"", "#EXT-X-BYTERANGE:100@0", "#EXT-X-MAP:URI=\"init.mp4\""}) {
        // The flag covers more than encryption: a byte range or an init section sets it too. A key
        // tag that names no METHOD counts as encrypting.
        EXPECT_TRUE(readMediaPlaylist(std::string(tag) + "\n#EXTINF:2,\nx.ts\n", base)->encrypted) << tag;
    }
    // The flag sticks for the whole playlist: x.ts falls under the AES key, and the later
    // METHOD=NONE, which frees y.ts, must not clear it.
    EXPECT_TRUE(readMediaPlaylist("#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\n#EXTINF:2,\nx.ts\n#EXT-X-KEY:METHOD=NONE\n"
                                  "#EXTINF:2,\ny.ts\n",
                                  base)
                    ->encrypted);
    const auto playlist = readMediaPlaylist("#EXTINF:2,\nx.ts\n", base);
    // With one segment the valid index is 0. Its neighbours on both sides, -1 and 1, must give
    // null and not reach outside the list.
    EXPECT_EQ(playlist->getSegment(-1), nullptr);
    EXPECT_EQ(playlist->getSegment(1), nullptr);
    ASSERT_NE(playlist->getSegment(0), nullptr);
}

TEST(M3U8PlaylistTest, MasterPlaylistsOfferTheirResolutionsInOrder) {
    // An address that starts with a slash replaces the whole path, while hd/main2.m3u8 and
    // low.m3u8 replace just main.m3u8. The middle variant ends its lines in CRLF, so a carriage
    // return left in place would spoil both its label and its address.
    const auto choices = readMasterPlaylist(
        "#EXTM3U\n#EXT-X-STREAM-INF:PROGRAM-ID=1,BANDWIDTH=460800,RESOLUTION=480x270\n/asp/h5e/hls/450/main2.m3u8\n"
        "#EXT-X-STREAM-INF:PROGRAM-ID=1,BANDWIDTH=1228800,RESOLUTION=1280x720\r\nhd/main2.m3u8\r\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=100\nlow.m3u8\n",
        "http://hls.quorvex.test/live/match/main.m3u8");
    using Choice = std::pair<std::string, std::string>;
    // The choices keep the order of the text and are not sorted by bandwidth: the variant with the
    // lowest, 100, stays last.
    EXPECT_EQ(choices, (std::vector<Choice>{{"480x270", "http://hls.quorvex.test/asp/h5e/hls/450/main2.m3u8"},
                                            {"1280x720", "http://hls.quorvex.test/live/match/hd/main2.m3u8"},
                                            {"BANDWIDTH=100", "http://hls.quorvex.test/live/match/low.m3u8"}}));
}

// A variant is labelled by its resolution alone, else by its bandwidth, else by (the start of)
// its attributes.
TEST(M3U8PlaylistTest, AVariantIsLabelledByItsResolution) {
    // The first two rows fail a reader that splits on every comma: the quoted CODECS value holds
    // commas, and in the second row also a RESOLUTION=1x1 that must be passed over for the real
    // one. In the NAME rows the opening NAME=" takes 6 bytes, so kLongestVariantLabel - 6 letters
    // fill the label. The last row reaches 6 + 57 = 63 bytes, and the three UTF-8 bytes of the
    // next character do not fit whole, so the label ends there.
    struct Case {
        std::string attributes;
        std::string label;
    } cases[] = {
        {"RESOLUTION=1280x720,CODECS=\"avc1.4d401f,mp4a.40.2\",BANDWIDTH=1228800", "1280x720"},
        {"CODECS=\"avc1,RESOLUTION=1x1\",RESOLUTION=640x360", "640x360"},
        {"PROGRAM-ID=1,BANDWIDTH=460800", "BANDWIDTH=460800"},
        {"PROGRAM-ID=1", "PROGRAM-ID=1"},
        {"NAME=\"" + std::string(100, 'n') + "\"", "NAME=\"" + std::string(kLongestVariantLabel - 6, 'n')},
        {"NAME=\"" + std::string(57, 'n') + "中文\"", "NAME=\"" + std::string(57, 'n')},  // not cut inside 中
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto choices = readMasterPlaylist("#EXTM3U\n#EXT-X-STREAM-INF:" + c.attributes + "\nv.m3u8\n",
                                                "http://hls.quorvex.test/live/main.m3u8");
        // A fatal check, because the next lines read choices[0].
        ASSERT_EQ(choices.size(), 1u);
        EXPECT_EQ(choices[0].first, c.label);
        EXPECT_EQ(choices[0].second, "http://hls.quorvex.test/live/v.m3u8");
    }
}

// The resolution sheet has a button for each variant: a playlist offers its first ones only.
TEST(M3U8PlaylistTest, AMasterPlaylistOffersAtMostTheMostVariants) {
    // The loop below would pass with another limit too, so the number itself is pinned here.
    EXPECT_EQ(kMostPlaylistVariants, 32u);
    // 32 is exactly the limit, 33 the first count past it and 10,000 far beyond: the three must
    // give the same 32 choices.
    for (const std::size_t count : {kMostPlaylistVariants, kMostPlaylistVariants + 1, std::size_t{10'000}}) {
        SCOPED_TRACE(count);
        std::string text = "#EXTM3U\n";
        for (std::size_t i = 0; i < count; ++i) {
            text += "#EXT-X-STREAM-INF:BANDWIDTH=" + std::to_string(i) + ",RESOLUTION=" + std::to_string(i) + "x1\nv" +
                    std::to_string(i) + ".m3u8\n";
        }
        const auto choices = readMasterPlaylist(text, "http://hls.quorvex.test/main.m3u8");
        ASSERT_EQ(choices.size(), kMostPlaylistVariants);
        // The labels carry the index of their variant, so the last one tells which were kept: 31x1
        // means the first 32 of the text, while 9999x1 would mean the last.
        EXPECT_EQ(choices.back().first, std::to_string(kMostPlaylistVariants - 1) + "x1");
    }
}

TEST(M3U8PlaylistTest, TheSegmentedHostsMediaBaseDropsThePlaylistComponent) {
    EXPECT_EQ(segmentedMediaBase("http://hls.quorvex.test/asp/h5e/hls/450/main2.m3u8"),
              "http://hls.quorvex.test/asp/h5e/hls/450/");
    // The cut is not made at the last slash alone: a last component that does not look like a
    // playlist file stays, and the address comes back unchanged.
    EXPECT_EQ(segmentedMediaBase("http://hls.quorvex.test/live/list"), "http://hls.quorvex.test/live/list");
    // The base keeps its closing slash, so seg-1.ts resolves inside /a/b/. Without the slash, b
    // would count as the last component and be replaced.
    const auto playlist = readMediaPlaylist("#EXTINF:10,\nseg-1.ts\n", segmentedMediaBase("http://hls.quorvex.test/a/b/main2.m3u8"));
    EXPECT_EQ(describe(*playlist), std::vector<std::string>{"10 http://hls.quorvex.test/a/b/seg-1.ts"});
}

// A playlist of exactly the most segments is read; one more segment and it is refused. The
// limit is set small here: the real one would only make the case slow.
TEST(M3U8PlaylistTest, MediaPlaylistsHoldAtMostTheSegmentLimit) {
    // The segments share one address, so the count must include duplicates: three equal lines are
    // three segments.
    const auto playlistOf = [](std::size_t segments) {
        std::string text = "#EXTM3U\n";
        for (std::size_t i = 0; i < segments; ++i) text += "#EXTINF:1,\nhttp://a.test/s.ts\n";
        return text;
    };
    EXPECT_EQ(kMostPlaylistSegments, 100'000u);
    constexpr std::size_t kLimit = 3;
    const auto atLimit = readMediaPlaylist(playlistOf(kLimit), "http://a.test/i.m3u8", kLimit);
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->length, static_cast<std::int64_t>(kLimit));
    // Refusal is a null pointer, unlike the empty playlist that a text without segments gives, so
    // a caller has to check the pointer before reading length.
    EXPECT_FALSE(readMediaPlaylist(playlistOf(kLimit + 1), "http://a.test/i.m3u8", kLimit));
}

class M3U8HandlerTest : public DownloadTest {};

TEST_F(M3U8HandlerTest, AChosenResolutionIsReadAndStoredAsTheRecordsAddress) {
    const std::string master = "http://hls.quorvex.test/live/match/main.m3u8";
    queue().m3u8VideoDataDownLoadWithURL(master, "多清晰度", "multi");
    // The video is downloading while its resolution is chosen: another one waits.
    EXPECT_TRUE(queue().currentStateDowning());
    queue().downVideoWithPath("单文件", kMovieURL, "single", queue().freshTimeIdentify(), "mp4");
    EXPECT_EQ(record("single")->itemState, DownStateWaiting);
    // The sheet needs the variants, which come from the fetched master playlist, so it is waited
    // for and not expected right after the call.
    ASSERT_TRUE(qvtest::runUntil([] { return ui::ActionSheet::topSheet() != nullptr; }));
    const auto sheet = ui::ActionSheet::topSheet();
    EXPECT_EQ(sheet->title(), "选择下载的分辨率");
    // Buttons are counted from firstOtherButtonIndex, so the check does not depend on where the
    // cancel button stands.
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex()), "160x90");
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex() + 1), "320x180");
    ASSERT_TRUE(sheet->tapButtonWithTitle("320x180"));
    ASSERT_TRUE(waitForState("multi", DownStateFinished));
    // The requests show which variant was read: the tapped 320x180 stands for high.m3u8, and
    // low.m3u8 must not have been asked for at all.
    EXPECT_TRUE(server.lastRequest("/live/match/high.m3u8").has_value());
    EXPECT_FALSE(server.lastRequest("/live/match/low.m3u8").has_value());
    // Nothing here starts the second video by hand: the queue has to move on to it once the first
    // one is finished.
    ASSERT_TRUE(waitForState("single", DownStateFinished));
}

TEST_F(M3U8HandlerTest, ResumingWithAnotherResolutionKeepsNoSegmentOfTheFirst) {
    // Both variants have three segments that end up in files of the same names, id0 to id2, so the
    // contents alone, low0 against high0, can tell a leftover from a new segment.
    for (const std::string kind : {"low", "high"}) {
        std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:3\n";
        for (int i = 0; i < 3; ++i) {
            const std::string path = "/" + kind + "/seg" + std::to_string(i) + ".ts";
            playlist += "#EXTINF:2.0,\nhttp://vod.quorvex.test" + path + "?token=" + kind + "\n";
            // The route handlers capture by value because the loop variables and the playlist text
            // are gone by the time the server answers.
            server.route("GET", path, [kind, i](const qvtest::ReceivedRequest&) {
                qvtest::Reply reply{200, kind + std::to_string(i), "video/mp2t"};
                // The first resolution's later segments never arrive before the pause.
                if (kind == "low" && i > 0) reply.delaySeconds = 3;
                return reply;
            });
        }
        server.route("GET", "/live/match/" + kind + ".m3u8", [playlist](const qvtest::ReceivedRequest&) {
            return qvtest::Reply{200, playlist + "#EXT-X-ENDLIST\n", "application/vnd.apple.mpegurl"};
        });
    }
    // An ASSERT inside a lambda returns from the lambda alone: a missing sheet is recorded as a
    // failure, but the test goes on after the call.
    const auto choose = [](const char* resolution) {
        ASSERT_TRUE(qvtest::runUntil([] { return ui::ActionSheet::topSheet() != nullptr; }));
        ASSERT_TRUE(ui::ActionSheet::topSheet()->tapButtonWithTitle(resolution));
    };
    queue().m3u8VideoDataDownLoadWithURL("http://hls.quorvex.test/live/match/main.m3u8", "多清晰度", "multi");
    choose("160x90");
    // Taken once and read again at the end: the test relies on both choices storing into the same
    // folder.
    const auto folder = videos() / record("multi")->itemFilepath;
    // The pause must leave a stored segment of the first resolution behind. Cancelling before id0
    // exists would let the test pass with nothing to clear away.
    ASSERT_TRUE(qvtest::runUntil([&] { return std::filesystem::exists(folder / "id0"); }));
    queue().m3u8CancelDownload();
    // The record is put back to waiting by hand, so that beginNextVideoDownload has it to start
    // again.
    record("multi")->itemState = DownStateWaiting;
    // Loads of the first choice must be over before the second begins, or a late low segment could
    // mix with the new ones.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());

    queue().beginNextVideoDownload();
    // The resumed video asks for its resolution again and does not go on with the earlier choice.
    choose("320x180");
    ASSERT_TRUE(waitForState("multi", DownStateFinished));
    // id0 is the telling file: it was on disk with low0 at the pause and must now read high0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fileBytes(folder / ("id" + std::to_string(i))), "high" + std::to_string(i)) << i;
}

TEST_F(M3U8HandlerTest, ClosingTheResolutionSheetPausesTheVideo) {
    queue().m3u8VideoDataDownLoadWithURL("http://hls.quorvex.test/live/match/main.m3u8", "多清晰度", "multi");
    ASSERT_TRUE(qvtest::runUntil([] { return ui::ActionSheet::topSheet() != nullptr; }));
    ASSERT_TRUE(ui::ActionSheet::topSheet()->tapButtonWithTitle("取消"));
    // Both checks follow the tap without a wait, so the pause has to happen while the tap is
    // handled. The queue must be free afterwards, or other videos would wait behind a sheet that
    // is gone.
    EXPECT_EQ(record("multi")->itemState, DownStatePaused);
    EXPECT_FALSE(queue().currentStateDowning());
}

namespace {

// Records which callback came. Empty segments together with a false failed mean that no answer has
// arrived yet, a state the waiting and cancelling tests depend on.
class PlaylistOutcome : public M3U8HandlerDelegate {
public:
    // Copies the number out during the callback, so the outcome can be read without going back to
    // the handler or its playlist.
    void praseM3U8Finished(M3U8Handler& handler) override { segments = handler.playlist->length; }
    void praseM3U8Failed(M3U8Handler&) override { failed = true; }
    std::optional<std::int64_t> segments;
    bool failed = false;
};

}  // namespace

// A playlist's text is read up to its byte limit: past it, announced or not, the read fails
// without reading the text to its end. The limit is set small here: the real one would only make
// the case slow.
TEST_F(M3U8HandlerTest, PlaylistsPastTheByteLimitFailUnread) {
    // 4 << 20 is 4,194,304 bytes. It is pinned here because the rows below run with their own
    // limit of 1000.
    EXPECT_EQ(kMostPlaylistBytes, std::size_t{4} << 20);
    constexpr std::size_t kLimit = 1000;
    const std::string segment = "#EXTINF:2,\nhttp://vod.quorvex.test/s.ts\n";
    // Pads one real segment with line breaks to the exact size: the segment is 40 bytes, so a
    // reply of 1000 bytes gets 960 breaks and still parses as one segment. resize also shortens,
    // so a size below 40 would cut the segment itself.
    const auto ofSize = [&](std::size_t size) {
        std::string text = segment;
        text.resize(size, '\n');
        return qvtest::Reply{200, text, "application/vnd.apple.mpegurl"};
    };
    const auto rows = qvtest::byteLimitReplies(ofSize, kLimit, segment.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        // A path, an outcome and a handler of its own for each row, so that no result carries over
        // to the next.
        const std::string path = "/limit-" + std::to_string(i) + ".m3u8";
        server.route("GET", path, [reply = rows[i].reply](const qvtest::ReceivedRequest&) { return reply; });
        const auto outcome = std::make_shared<PlaylistOutcome>();
        const auto handler = M3U8Handler::create();
        handler->delegate = outcome;
        // Set before the read starts, so that the limit holds from the first byte.
        handler->setMostPlaylistBytes(kLimit);
        handler->praseOneM3U8Url(server.url(path));
        ASSERT_TRUE(qvtest::runUntil([&] { return outcome->failed || outcome->segments; }));
        EXPECT_EQ(outcome->failed, !rows[i].withinLimit);
        if (rows[i].withinLimit) EXPECT_EQ(outcome->segments, 1);
    }
    // The endless text was left after what the sockets between hold.
    EXPECT_LT(server.chunkedBytesSent(), std::size_t{32} << 20);
}

// A server that trickles the playlist a byte at a time, each within the idle time-out, holds the
// fetch until its deadline: then the load ends, the worker is free and the read fails.
TEST_F(M3U8HandlerTest, APlaylistStillArrivingAtTheDeadlineFails) {
    qvtest::Reply trickle{200, "#EXTM3U\n#EXTINF:2,\nhttp://vod.quorvex.test/s.ts\n", "application/vnd.apple.mpegurl"};
    // Up to 1,048,576 bytes at 0.02 seconds each would take nearly six hours, so the reply cannot
    // end by itself during the test.
    trickle.chunkedUpTo = 1 << 20;
    trickle.trickleSeconds = 0.02;
    server.route("GET", "/trickle.m3u8", [trickle](const qvtest::ReceivedRequest&) { return trickle; });
    const auto outcome = std::make_shared<PlaylistOutcome>();
    const auto handler = M3U8Handler::create();
    handler->delegate = outcome;
    handler->praseOneM3U8Url(server.url("/trickle.m3u8"));
    // Bytes must be flowing before the clock moves, so that the deadline meets a running transfer
    // and not a connection still being made.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.chunkedBytesSent() >= 3; }));
    // Stopping 1 short of the deadline shows that the read is still alive there; the next step of
    // 1 reaches it. Arriving bytes must not push the deadline back.
    qvtest::advance(M3U8Handler::kReadDeadline - 1);
    EXPECT_FALSE(outcome->failed);
    qvtest::advance(1);
    ASSERT_TRUE(qvtest::runUntil([&] { return outcome->failed; }));
    // What had arrived by then is not handed over as a shorter playlist.
    EXPECT_FALSE(outcome->segments);
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
}

// Cancelling a read, or letting the reader go, stops its fetch at once.
TEST_F(M3U8HandlerTest, ACancelledReadStopsItsFetch) {
    qvtest::Reply trickle{200, "#EXTM3U\n", "application/vnd.apple.mpegurl"};
    trickle.chunkedUpTo = 1 << 20;
    trickle.trickleSeconds = 0.02;
    server.route("GET", "/trickle.m3u8", [trickle](const qvtest::ReceivedRequest&) { return trickle; });
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "cancelled");
        const auto outcome = std::make_shared<PlaylistOutcome>();
        auto handler = M3U8Handler::create();
        handler->delegate = outcome;
        // The server's count runs on across both passes, so progress is measured from here. A
        // plain "at least 2" would already hold in the second pass before its fetch had begun.
        const auto before = server.chunkedBytesSent();
        handler->praseOneM3U8Url(server.url("/trickle.m3u8"));
        ASSERT_TRUE(qvtest::runUntil([&] { return server.chunkedBytesSent() >= before + 2; }));
        if (dropped) {
            // This is the test's own reference to the handler, so the pass also fails if the
            // running fetch keeps the handler alive.
            handler.reset();
        } else {
            handler->cancel();
        }
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        // Neither callback may come: a cancelled read is not reported as a failed one.
        EXPECT_FALSE(outcome->failed || outcome->segments);
    }
}
