// The picture channel's requests against a loopback mobile picture host: the album and picture
// builders and the flags and lists the completions get.

#include "PictureChannel/PictureChannelHttpHelper.h"
#include "PictureChannel/PictureChannelModule.h"
#include "tests/PictureChannel/PictureTestSupport.h"

#include <gtest/gtest.h>

namespace {

using picturetest::PictureServerTest;
using AlbumList = PictureChannelHttpHelper::AlbumList;

// Checks how JSON answers become album and picture objects, first by calling the builders directly
// and then through requests to the loopback host. A request test registers its routes, starts the
// requests with completions that copy their arguments into locals, and runs the loop until those
// have been called; only then are the copies compared. The helper below reduces an optional list
// to its ids. It gives an empty vector for an absent list as well as for an empty one, so the
// request tests check presence separately.
std::vector<std::int64_t> idsOf(const std::optional<AlbumList>& list) {
    std::vector<std::int64_t> ids;
    if (list) {
        for (const auto& album : *list) ids.push_back(album->pic_id);
    }
    return ids;
}

TEST(PictureChannelModuleTest, BuildsByTheTypedRules) {
    // Each row gives one object and the three fields the album must end up with. The text "345"
    // becomes the id 345, a null or absent id becomes 0, and the number 2017 as a title becomes
    // empty text, not "2017". Tags are dropped from the info and the two paragraphs join with
    // nothing between them.
    const struct {
        const char* name;
        fnd::Json object;
        std::int64_t id;
        std::string title;
        std::string info;
    } cases[] = {
        {"number id", {{"id", 12}, {"title", "总决赛"}}, 12, "总决赛", ""},
        {"numeric text id", {{"id", "345"}}, 345, "", ""},
        {"null id", {{"id", nullptr}, {"title", "t"}}, 0, "t", ""},
        {"missing id", {{"title", "t"}}, 0, "t", ""},
        {"title as a number", {{"id", 1}, {"title", 2017}}, 1, "", ""},
        {"tagged paragraphs", {{"info", "<p>第一段</p><p><b>第二</b>段</p>"}}, 0, "", "第一段第二段"},
    };
    for (const auto& row : cases) {
        const auto album = PictureChannelModule::create(row.object);
        ASSERT_TRUE(album) << row.name;
        EXPECT_EQ(album->pic_id, row.id) << row.name;
        EXPECT_EQ(album->pic_title, row.title) << row.name;
        EXPECT_EQ(album->pic_info, row.info) << row.name;
    }
    // An object without members, a null value and a bare string give no album. A missing id alone
    // is no reason to refuse, as the rows above with only a title or an info show.
    EXPECT_FALSE(PictureChannelModule::create(fnd::Json::object()));
    EXPECT_FALSE(PictureChannelModule::create(fnd::Json()));
    EXPECT_FALSE(PictureChannelModule::create("text"));
    const auto album = PictureChannelModule::create({{"monthhot", "9"}, {"createtime", "2017-03-05"}, {"coverfile", 3}});
    // The JSON key is "monthhot" while the field is spelled pic_mothhot; the two spellings have to
    // be kept as they are on each side.
    EXPECT_EQ(album->pic_mothhot, "9");
    EXPECT_EQ(album->pic_createtime, "2017-03-05");
    EXPECT_EQ(album->pic_coverfile, "");
    const auto picture = DetailPictureChannelModule::create(
        {{"albumid", "77"}, {"num", 3}, {"filename", "a/b.jpg"}, {"title", "图"}, {"info", "<i>说明</i>"}});
    // The album id comes as text here and must still be read as a number, like the album's own id.
    EXPECT_EQ(picture->pic_albumId, 77);
    EXPECT_EQ(picture->pic_num, 3);
    EXPECT_EQ(picture->pic_filename, "a/b.jpg");
    EXPECT_EQ(picture->pic_title, "图");
    EXPECT_EQ(picture->pic_info, "说明");
}

TEST(PictureChannelModuleTest, ListsSkipEmptyAndNonObjectElementsAndNonArraysAreEmpty) {
    // The empty object and the number 7 are dropped without ending the walk, so the album after
    // them is still listed and the order is kept.
    const auto albums =
        PictureChannelHttpHelper::albumsOfArray(fnd::Json::array({{{"id", 1}}, fnd::Json::object(), 7, {{"id", 2}}}));
    EXPECT_EQ(idsOf(albums), (std::vector<std::int64_t>{1, 2}));
    // The braces build an object with one member, not an array. That object would make an album on
    // its own, yet as a list it gives nothing.
    EXPECT_TRUE(PictureChannelHttpHelper::albumsOfArray({{"id", 1}}).empty());
    EXPECT_EQ(PictureChannelHttpHelper::picturesOfArray(fnd::Json::array({{{"filename", "x.jpg"}}, nullptr})).size(), 1u);
}

class PictureChannelRequestsTest : public PictureServerTest {};

TEST_F(PictureChannelRequestsTest, HomeFlagsAndListsFollowTheAnswersShape) {
    // The ids 1 to 6 run in the order in which the completion hands over its five lists, so a
    // swapped pair of lists shows up. The empty object at the end of "qita_list" must be skipped,
    // which leaves {6}.
    const fnd::Json full = {{"data",
                             {{"nba_jiaodian", {{{"id", 1}}}},
                              {"zuqiu_jiaodian", {{{"id", 2}}}},
                              {"nba_list", {{{"id", 3}}, {{"id", 4}}}},
                              {"zuqiu_list", {{{"id", 5}}}},
                              {"qita_list", {{{"id", 6}}, fnd::Json::object()}}}}};
    fnd::Json withoutOther = full;
    withoutOther["data"].erase("qita_list");
    // Flag 1 goes with any object, even one without "data", whose lists are then present but
    // empty. Flag 0 goes with an array and flag 2 with a failed request; for these the row's empty
    // `lists` means that all five lists must be absent.
    const struct {
        const char* name;
        std::optional<fnd::Json> answer;
        std::int64_t flag;
        std::vector<std::vector<std::int64_t>> lists;
    } cases[] = {
        {"full", full, 1, {{1}, {2}, {3, 4}, {5}, {6}}},
        {"without qita_list", withoutOther, 1, {{1}, {2}, {3, 4}, {5}, {}}},
        {"without data", fnd::Json{{"status", 1}}, 1, {{}, {}, {}, {}, {}}},
        {"an array", fnd::Json::array({{{"id", 1}}}), 0, {}},
        {"failed request", std::nullopt, 2, {}},
    };
    for (const auto& row : cases) {
        if (row.answer) {
            serveJson("/", *row.answer);
        } else {
            // The body is well-formed JSON, so the flag 2 expected for this row has to come from
            // the cut-off reply and not from its content.
            server.route("GET", "/", [](const qvtest::ReceivedRequest&) {
                qvtest::Reply reply;
                reply.truncateAfter = 0;
                reply.body = "{\"data\":{}}";
                return reply;
            });
        }
        bool called = false;
        std::int64_t flag = -1;
        std::vector<std::optional<AlbumList>> lists;
        PictureChannelHttpHelper::requestGetByBlock([&](auto a, auto b, auto c, auto d, auto e, std::int64_t f) {
            called = true;
            flag = f;
            lists = {a, b, c, d, e};
        });
        ASSERT_TRUE(qvtest::runUntil([&] { return called; })) << row.name;
        EXPECT_EQ(flag, row.flag) << row.name;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (row.lists.empty()) {
                EXPECT_FALSE(lists[i]) << row.name << " list " << i;
            } else {
                ASSERT_TRUE(lists[i]) << row.name << " list " << i;
                EXPECT_EQ(idsOf(lists[i]), row.lists[i]) << row.name << " list " << i;
            }
        }
    }
    const auto asked = server.lastRequest("/");
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->params.count("json")) << "the home address is \"/?json\"";
}

TEST_F(PictureChannelRequestsTest, PagesAndAlbumsReadArraysOnly) {
    serveJson("/nba", fnd::Json::array({{{"id", 31}}, {{"id", 32}}}));
    serveJson("/zuqiu", fnd::Json::array());
    serveJson("/other", {{"id", 1}});
    serveJson("/77", fnd::Json::array({{{"filename", "p1.jpg"}}, {{"filename", "p2.png"}}}));
    // Keyed by name because several requests are under way together and may end in any order. The
    // inner optional keeps an absent list apart from an empty one, which idsOf alone would not.
    std::map<std::string, std::pair<std::int64_t, std::optional<std::vector<std::int64_t>>>> seen;
    const auto record = [&seen](const std::string& name) {
        // The name is captured by value because the outer parameter is gone once record returns;
        // `seen` can be held by reference since the test waits for the completions.
        return [&seen, name](std::optional<AlbumList> list, std::int64_t flag) {
            seen[name] = {flag, list ? std::optional(idsOf(list)) : std::nullopt};
        };
    };
    PictureChannelHttpHelper::requestGetNBAByPageIndex(2, record("nba"));
    PictureChannelHttpHelper::requestGetFootballByPageIndex(1, record("zuqiu"));
    // This page index does not fit in 32 bits, so the "num" checked below also shows that it is
    // not narrowed on the way.
    PictureChannelHttpHelper::requestGetOthersByPageIndex(9000000000LL, record("other"));
    std::optional<PictureChannelHttpHelper::PictureList> pictures;
    PictureChannelHttpHelper::requestGetDetailByAlbumID(77, [&](auto list, std::int64_t flag) {
        EXPECT_EQ(flag, 1);
        pictures = list;
    });
    ASSERT_TRUE(qvtest::runUntil([&] { return seen.size() == 3 && pictures; }));
    EXPECT_EQ(seen["nba"], std::make_pair(std::int64_t{1}, std::optional(std::vector<std::int64_t>{31, 32})));
    // An empty array is a success with an empty list, while the object served for "/other" gives
    // flag 0 and no list at all.
    EXPECT_EQ(seen["zuqiu"], std::make_pair(std::int64_t{1}, std::optional(std::vector<std::int64_t>{})));
    EXPECT_EQ(seen["other"].first, 0);
    EXPECT_FALSE(seen["other"].second);
    ASSERT_EQ(pictures->size(), 2u);
    EXPECT_EQ((*pictures)[1]->pic_filename, "p2.png");
    EXPECT_EQ(server.lastRequest("/nba")->param("num"), "2");
    EXPECT_EQ(server.lastRequest("/other")->param("num"), "9000000000");
    EXPECT_EQ(server.lastRequest("/77")->header("Host"), "mpic.qvcdn.quorvex.test");
    EXPECT_EQ(PictureChannelHttpHelper::pictureFileURL("a/b.jpg"), "http://img.qvcdn.quorvex.test/a/b.jpg");
}

}  // namespace
