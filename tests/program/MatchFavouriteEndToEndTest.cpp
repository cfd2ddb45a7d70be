// The inside page's menu, report and signals as a user meets them: on an app folder past its first
// run, the navigation bar's menu button opens the menu, whose "收藏" keeps the running match among
// the favourites (and a second "收藏" takes it out again); a finished match's "战报" tab shows the
// report's head, its "集锦" tab the highlights head with its signal rows and banners, whose
// signals open the web player and the movie player; a recorded match's "下载" offers only the
// links of outside hosts.

#include "tests/program/EndToEnd.h"

#include "LiveDay.h"
#include "platform/graphics/Image.h"
#include "tests/support/HeardSound.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <ctime>
#include <string>

namespace {

constexpr const char* kFavouriteTeam = "江东流星";

// Today's match of the team, at home or away (the site swaps sides every three days).
std::optional<site::PlannedMatch> todaysMatchOf(const std::string& team);

// The team's topmost row opens its page. On the app folder's first run the schedule and the page
// show their guides, which a tap takes away.
std::string openMatchPage(bool firstRun = true) {
    return e2e::tapRowOf(kFavouriteTeam, firstRun) + e2e::waitFor({"评论"}) + (firstRun ? e2e::tapAwayMatchGuide() : "");
}

// The menu button at the bar's right, then the menu's favourite entry, whose toast (the match's
// teams and `result`) tells it was done.
std::string toggleFavourite(const std::string& result) {
    const auto match = todaysMatchOf(kFavouriteTeam);
    EXPECT_TRUE(match);
    const std::string teams = match ? match->home + " vs " + match->visit : std::string();
    return "tapimage \"neiyemenuDown\"\n" + e2e::waitFor({"收藏"}) + "tap \"收藏\"\n" + e2e::waitFor({teams + "\n" + result});
}

// The six tabs do not all fit the page's bar: a swipe brings the last ones into sight.
const std::string kLastTabsInSight = "drag 360 192 20 192 0.5\nwaitstill 30\n";

// The site late in the day with its clock stopped: today's matches have finished.
std::vector<std::string> finishedDaySite() {
    auto arguments = e2e::overlay("no-launch-ad");
    arguments.insert(arguments.end(), {"--start", "23:50", "--speed", "0"});
    return arguments;
}

// Today's date of the local clock as the report's time line writes it ("12-14").
std::string todayMonthDay() {
    const std::time_t now = std::time(nullptr);
    char text[16] = {};
    std::strftime(text, sizeof text, "%m-%d", std::localtime(&now));
    return text;
}

TEST(MatchFavouriteEndToEndTest, TheMenuKeepsTheMatchAmongTheFavouritesAndTakesItOut) {
    auto arguments = e2e::overlay("no-launch-ad");
    arguments.insert(arguments.end(), {"--start", "19:57", "--speed", "30"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("favourite-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto added = qvtest::appHome() / "favourite-added.txt";
    const auto removed = qvtest::appHome() / "favourite-removed.txt";
    // The first run keeps the match, the second takes it out again.
    auto run = e2e::runScript(site, home, "favourite-add.txt",
                              openMatchPage() + toggleFavourite("收藏成功") + "dump " + added.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    const auto shownAdded = qvtest::readTextFile(added);
    EXPECT_NE(shownAdded.find("\\n收藏成功\""), std::string::npos) << shownAdded;
    const auto path = home / "Documents" / "com.quorvex.client.collectType";
    auto file = fnd::PropertyList::read(path);
    ASSERT_TRUE(file && file->is_object());
    const auto kept = file->value("com.quorvex.client.collectQuorvex", fnd::Json());
    ASSERT_TRUE(kept.is_array() && kept.size() == 1u) << file->dump();
    EXPECT_FALSE(kept[0].value("matchID", "").empty()) << file->dump();
    EXPECT_NE(kept[0].value("pingLun", "").find("/quorvex/"), std::string::npos) << file->dump();

    run = e2e::runScript(site, home, "favourite-remove.txt",
                         openMatchPage(false) + toggleFavourite("取消成功") + "dump " + removed.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    EXPECT_NE(qvtest::readTextFile(removed).find("\\n取消成功\""), std::string::npos) << qvtest::readTextFile(removed);
    file = fnd::PropertyList::read(path);
    ASSERT_TRUE(file && file->is_object());
    EXPECT_TRUE(file->value("com.quorvex.client.collectQuorvex", fnd::Json()).empty()) << file->dump();
    EXPECT_EQ(site.stop(), 0);
}

TEST(MatchFavouriteEndToEndTest, AFinishedMatchShowsItsReport) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, finishedDaySite());
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("report-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto report = qvtest::appHome() / "report.txt";
    // The report's time line: the day of the match without this year, and the time it came out.
    const std::string timeLine = todayMonthDay() + " 23:30";
    const auto run = e2e::runScript(site, home, "report-script.txt",
                                    openMatchPage() + kLastTabsInSight + "tap \"战报\"\n" +
                                        e2e::waitFor({timeLine}) + "dump " + report.string() + "\n");
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    const auto shown = qvtest::readTextFile(report);
    const auto match = todaysMatchOf(kFavouriteTeam);
    ASSERT_TRUE(match);
    EXPECT_NE(shown.find("\"战报：" + match->home + " "), std::string::npos) << shown;
    EXPECT_TRUE(site.waitForLog([](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            if (line.find("/news/ios/json/zhanbao/") != std::string::npos) return true;
        }
        return false;
    }));
    EXPECT_EQ(site.stop(), 0);
}

}  // namespace

namespace {

std::optional<site::PlannedMatch> todaysMatchOf(const std::string& team) {
    for (const auto& match : site::matchesOfDay(site::SiteDay::containing(std::time(nullptr)))) {
        if (match.home == team || match.visit == team) return match;
    }
    return std::nullopt;
}

// The part of a dump from the line showing `text` on.
std::string dumpFrom(const std::string& dump, const std::string& text) {
    const auto at = dump.find("\"" + text + "\"");
    return at == std::string::npos ? std::string() : dump.substr(at);
}

}  // namespace

TEST(MatchFavouriteEndToEndTest, AFinishedMatchsHighlightsPlayTheirSignals) {
    const auto match = todaysMatchOf(kFavouriteTeam);
    ASSERT_TRUE(match);
    const std::string id = std::to_string(match->id);
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, finishedDaySite());
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("signals-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto highlights = qvtest::appHome() / "signals-highlights.txt";
    const auto lowerRows = qvtest::appHome() / "signals-lower-rows.txt";
    const auto webPlayer = qvtest::appHome() / "signals-web-player.txt";
    const auto moviePlayer = qvtest::appHome() / "signals-movie-player.txt";
    const auto firstShot = qvtest::appHome() / "signals-movie-1.png";
    const auto secondShot = qvtest::appHome() / "signals-movie-2.png";
    // The web player's title is its address without the scheme; the movie player's the signal's.
    const std::string webTitle = "live.signals.quorvex.test/auto/" + id;
    const std::string movieTitle = "http://live.signals.quorvex.test/match/" + id;
    const std::string note = "集锦由Quorvex编辑整理\n回放信号来自站外";
    // The opponent changes with the day's plan.
    const std::string headTitle = match->home + " vs " + match->visit + " 集锦";
    const std::string wholeClip = match->home + "vs" + match->visit + " 全场集锦";
    // The highlights head and rows; the signal playing in the web player, closed again (its slide
    // down takes a moment); the rows further down (a swipe on the list, above the barrage strip);
    // back up, the scraped signal in the movie player, which stays open until the test has seen
    // its probe.
    const std::string script = openMatchPage() + kLastTabsInSight + "tap \"集锦\"\n" +
                               e2e::waitFor({headTitle, "高清直播源", "本周十佳球"}) + "dump " + highlights.string() +
                               "\ntap \"全场回放\"\n" + e2e::waitFor({webTitle}) + "dump " + webPlayer.string() +
                               "\nkey back\n" + "waitgone " + e2e::quoted(webTitle) + " 30\nwaitstill 30\ndrag 187 500 187 220 1\n" +
                               e2e::waitFor({"冬季杯决赛前瞻短片", note}) + "dump " + lowerRows.string() +
                               "\ndrag 187 250 187 520 1\nwaitstill 30\ntap \"高清直播源\"\n" + e2e::waitFor({movieTitle}) +
                               e2e::waitForMovie() + "screenshot " + firstShot.string() + "\nwait 1\nscreenshot " +
                               secondShot.string() + "\ndump " + moviePlayer.string() + "\nwait 120\n";
    const auto program = e2e::startScript(site, home, "signals-script.txt", script);
    const bool dumped = qvtest::waitForFile(moviePlayer, 4 * e2e::kScreenSeconds);
    const std::string probed = "movie player: http://vod.quorvex.test/hls/clip/index.m3u8 duration 20";
    const bool played = dumped && qvtest::runUntil([&] { return program->errors().find(probed) != std::string::npos; });
    const auto stopped = program->stop(SIGTERM);
    ASSERT_TRUE(dumped) << program->errors();
    EXPECT_EQ(stopped, 1) << "ended by the test\n" << program->errors();

    // The head: the highlights' title, the time line without this year; the replay signals (one
    // named in colour) and the clips, then the video slot's picture and video banners; the note last.
    const auto shownHighlights = qvtest::readTextFile(highlights);
    for (const std::string& text :
         {todayMonthDay() + " " + match->kickoffText() + ":00", std::string("全场回放"), wholeClip}) {
        EXPECT_NE(shownHighlights.find("\"" + text + "\""), std::string::npos) << text << "\n" << shownHighlights;
    }
    EXPECT_LT(shownHighlights.find(e2e::quoted(wholeClip)), shownHighlights.find("\"本周十佳球\""));
    const auto shownLower = qvtest::readTextFile(lowerRows);
    EXPECT_LT(shownLower.find("\"本周十佳球\""), shownLower.find("\"冬季杯决赛前瞻短片\""));
    // A dump writes the note's line break as "\n".
    EXPECT_LT(shownLower.find("\"冬季杯决赛前瞻短片\""), shownLower.find(e2e::quoted(note)));
    EXPECT_EQ(qvtest::readTextFile(webPlayer).find("\"http://live.signals"), std::string::npos);
    // The page was scraped for the stream, whose playlist the movie player probed to its length.
    EXPECT_NE(program->errors().find("抓取直播信号: http://live.signals.quorvex.test/page/" + id + ".html"),
              std::string::npos)
        << program->errors();
    EXPECT_TRUE(played) << program->errors();
    // The stream plays: its pictures a second apart differ, and the dump shows the player playing.
    e2e::keepPicture(firstShot);
    e2e::keepPicture(secondShot);
    const gfx::Image first = gfx::Image::fromFile(firstShot);
    const gfx::Image second = gfx::Image::fromFile(secondShot);
    ASSERT_FALSE(first.isNull() || second.isNull());
    EXPECT_FALSE(
        std::equal(first.pixels().begin(), first.pixels().end(), second.pixels().begin(), second.pixels().end()));
    const std::string movie = qvtest::readTextFile(moviePlayer);
    EXPECT_TRUE(movie.find("Movie \"playing ") != std::string::npos ||
                movie.find("Movie \"stalled ") != std::string::npos)
        << movie;
    EXPECT_TRUE(site.waitForLog([](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            if (line.find("\"host\":\"vod.quorvex.test\",\"path\":\"/hls/clip/index.m3u8\"") != std::string::npos) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_EQ(site.stop(), 0);
}

TEST(MatchFavouriteEndToEndTest, ARecordedMatchsDownloadSheetListsOnlyOutsideLinks) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, e2e::overlay("no-launch-ad"));
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("sheet-home");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto sheet = qvtest::appHome() / "download-sheet.txt";
    // The schedule's first-run guide, over the window under the page, goes with a tap; the input
    // bar's left button opens the menu.
    const std::string script = e2e::waitFor({"北城 vs 南港 全场录像"}) + e2e::tapAwayScheduleGuide() +
                               "tapimage \"更多\"\n" + e2e::waitFor({"下载"}) + "tap \"下载\"\n" +
                               e2e::waitFor({"选择要您下载的视频"}) + "dump " + sheet.string() + "\n";
    const auto pushes = e2e::siteFolder() / "pushes" / "video-download.json";
    const auto run = e2e::runScript(site, home, "download-sheet.txt", script, {"--launch-push", pushes.string()});
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    // The page lists the own site's link among its rows; the sheet, drawn last, leaves it out.
    const auto shown = qvtest::readTextFile(sheet);
    EXPECT_NE(shown.find("\"全场录像(本站)\""), std::string::npos) << shown;
    const auto choices = dumpFrom(shown, "选择要您下载的视频");
    for (const char* outside : {"全场录像(分段)", "全场录像(单文件)", "全场录像(多清晰度)"}) {
        EXPECT_NE(choices.find("\"" + std::string(outside) + "\""), std::string::npos) << outside << "\n" << shown;
    }
    EXPECT_EQ(choices.find("\"全场录像(本站)\""), std::string::npos) << shown;
    EXPECT_EQ(site.stop(), 0);
}

namespace {

// The frame of the widest picture in the dumped row (a button) that shows `text`: the row's
// thumbnail, which a video banner's row widens.
// The dump's line of the view holding the view on the line with `text` (indented one step less).
std::string parentLineOf(const std::string& dump, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto indent = [](const std::string& line) { return line.find_first_not_of(' '); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(text) == std::string::npos) continue;
        for (std::size_t j = i; j-- > 0;) {
            if (indent(lines[j]) + 2 == indent(lines[i])) return lines[j];
        }
        break;
    }
    return {};
}

}  // namespace

// The video slot's banner among the highlights' rows: a tap on its picture plays the clip in the
// row (two screenshots a second apart differ there). The list is too short here to move the row
// out of sight, where the player pauses: DetailInputBarTest covers that.
TEST(MatchFavouriteEndToEndTest, AVideoBannerPlaysInItsRow) {
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, finishedDaySite());
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("banner-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The highlights' lower rows, where the banner lies; the play mark in the middle of its
    // picture starts the clip.
    const std::string banner = "冬季杯决赛前瞻短片";
    const auto firstShot = qvtest::appHome() / "banner-movie-1.png";
    const auto secondShot = qvtest::appHome() / "banner-movie-2.png";
    const auto playing = qvtest::appHome() / "banner-playing.txt";
    const std::string script = openMatchPage() + kLastTabsInSight + "tap \"集锦\"\n" + e2e::waitFor({"本周十佳球"}) +
                               "drag 187 500 187 220 1\n" + e2e::waitFor({banner}) + "waitstill 30\n" +
                               "tapimage \"video_play\" " + e2e::quoted(banner) + "\n" + e2e::waitForMovie() + "waitstill 30\ndump " +
                               playing.string() + "\nscreenshot " + firstShot.string() + "\nwait 1\nscreenshot " +
                               secondShot.string() + "\n";
    const auto run = e2e::runScript(site, home, "banner-script.txt", script);
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;

    // The player lies in the banner's row, playing the clip.
    const std::string shown = qvtest::readTextFile(playing);
    const auto playerAt = shown.find("InCellVideoPlayerView ");
    ASSERT_NE(playerAt, std::string::npos) << shown;
    gfx::Rect player;
    ASSERT_EQ(std::sscanf(shown.c_str() + playerAt + std::string("InCellVideoPlayerView ").size(), "%lf,%lf,%lf,%lf",
                          &player.origin.x, &player.origin.y, &player.size.width, &player.size.height),
              4)
        << shown;
    // Playing: on a loaded machine perhaps waiting for its next pictures, which is still playing.
    EXPECT_TRUE(shown.find("Movie \"playing ", playerAt) != std::string::npos ||
                shown.find("Movie \"stalled ", playerAt) != std::string::npos)
        << shown;
    const std::string holder = parentLineOf(shown, "InCellVideoPlayerView ");
    EXPECT_TRUE(holder.find("UIButton ") != std::string::npos && holder.find("\"" + banner + "\"") != std::string::npos)
        << "the banner's row holds the player\n"
        << shown;
    EXPECT_NE(run.errors.find("movie player: http://vod.quorvex.test/media/clip.mp4 duration 20"), std::string::npos)
        << run.errors;
    e2e::keepPicture(firstShot);
    e2e::keepPicture(secondShot);
    const gfx::Image first = gfx::Image::fromFile(firstShot);
    const gfx::Image second = gfx::Image::fromFile(secondShot);
    ASSERT_FALSE(first.isNull() || second.isNull());
    // The screenshots have two pixels a point.
    int changed = 0;
    for (int y = static_cast<int>(player.minY() * 2); y < static_cast<int>(player.maxY() * 2); y += 4) {
        for (int x = static_cast<int>(player.minX() * 2); x < static_cast<int>(player.maxX() * 2); x += 4) {
            changed += first.pixelAt(x, y) != second.pixelAt(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 100) << "the row's pictures a second apart differ";
    EXPECT_EQ(site.stop(), 0);
}

// The replay's host sends its first bytes three seconds late: the player still starts at the
// clip's beginning, and its sound (through the sound device) holds the clip's beeps a second apart.
TEST(MatchFavouriteEndToEndTest, AReplayFromASlowHostStartsAtItsBeginningWithItsSound) {
    if (!e2e::haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto match = todaysMatchOf(kFavouriteTeam);
    ASSERT_TRUE(match);
    auto arguments = finishedDaySite();
    arguments.insert(arguments.end(), {"--slow-movie-start", "3"});
    qvtest::SampleSiteProcess site(QV_SAMPLE_SITE_PATH, arguments);
    ASSERT_TRUE(site.ready()) << site.errors();
    const auto home = e2e::seededHome("slow-replay-home", "全部");
    ASSERT_FALSE(::testing::Test::HasFailure());
    const auto sound = qvtest::appHome() / "slow-replay-sound.raw";
    const auto playing = qvtest::appHome() / "slow-replay-playing.txt";
    const std::string movieTitle = "http://live.signals.quorvex.test/match/" + std::to_string(match->id);
    const std::string script = openMatchPage() + kLastTabsInSight + "tap \"集锦\"\n" +
                               e2e::waitFor({"高清直播源"}) + "tap \"高清直播源\"\n" + e2e::waitFor({movieTitle}) +
                               e2e::waitForMovie() + "dump " + playing.string() + "\nwait 5\nquit\n";
    const auto run = e2e::runInWindowWithDiskSound(site, home, "slow-replay-script.txt", script, sound);
    ASSERT_TRUE(run.status && *run.status == 0) << run.errors;
    // The first dump once it plays: the clock starts with the first picture, not before. Had it
    // started with the request, the three seconds the host kept back would show; a loaded machine
    // may take a moment from the first picture to the dump.
    const std::string shown = qvtest::readTextFile(playing);
    const auto at = shown.find("Movie \"playing 00:");
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_LT(std::stod(shown.substr(at + std::string("Movie \"playing 00:").size(), 4)), 3.0) << shown;
    e2e::keepPicture(sound);
    const auto beeps = qvtest::HeardSound::fromRawFile(sound, 48000, 2).beepStarts();
    ASSERT_GE(beeps.size(), 4u) << "five seconds of the clip";
    // Beeps a second apart, and never closer (no sound lost). The movie's next pieces are fetched
    // while it plays, so the network leaves no gap; a machine too loaded to decode in time still
    // can (the clock and the sound wait for the pictures together).
    const auto secondApart = std::count_if(
        beeps.begin() + 1, beeps.end(), [&](const double& beep) { return std::abs(beep - *(&beep - 1) - 1.0) < 0.05; });
    EXPECT_GE(secondApart, 1) << ::testing::PrintToString(beeps);
    // The test's sound device writes a file and sleeps between buffers; on a starved machine it
    // plays slower than the clock the pictures keep, and once it is three seconds behind, the
    // program drops the sound past that (and says so). Only then may beeps come closer.
    const bool deviceFellBehind = run.errors.find("audio output: the device is 3 s behind") != std::string::npos;
    for (std::size_t i = 1; i < beeps.size() && !deviceFellBehind; ++i)
        EXPECT_GT(beeps[i] - beeps[i - 1], 0.95) << i << " of " << ::testing::PrintToString(beeps);
    EXPECT_EQ(site.stop(), 0);
}
