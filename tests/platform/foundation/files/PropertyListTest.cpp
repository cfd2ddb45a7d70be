/*
 * Sends Json values out through PropertyList as XML or binary and reads them back, then checks
 * what is refused on the way in and on the way out. Reading a file gives nullopt when it is
 * missing, damaged or has a scalar at its root, whereas serialize and parse take scalars in
 * memory. Tests of refused writes first store a good file, then compare it with what is there
 * afterwards. Other inputs come from fixtures, from libplist directly or from hand-built bytes, so
 * the reader is not tested on its own writer's output alone.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/files/PropertyList.h"
#include "tests/platform/foundation/files/FileTestHelpers.h"
#include "tests/platform/foundation/files/WriteFault.h"
#include "tests/support/PropertyListBytes.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <plist/plist.h>

using fnd::Json;
using fnd::PropertyList;
using fnd::PropertyListFormat;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// One value of each kind, with the edges where a format could lose something: both ends of int64,
// empty containers, markup characters and text outside the basic plane. The text keeps to
// characters XML can carry; one such as \x01 would make write choose binary, and the XML pass of
// the round trip would no longer test XML.
Json everyKind() {
    Json value = Json::object();
    value["text"] = "全部比赛 <&> \"quoted\" 'single' \t tab\nnewline ⚽️ \U0001F3C0";
    value["empty text"] = "";
    value["integer"] = -42;
    value["int64 min"] = std::numeric_limits<std::int64_t>::min();
    value["int64 max"] = std::numeric_limits<std::int64_t>::max();
    value["real"] = 0.1;
    value["huge real"] = 1e300;
    value["whole real"] = 2.0;
    value["yes"] = true;
    value["no"] = false;
    value["data"] = Json::binary({0, 1, 2, 0xfe, 0xff});
    value["empty data"] = Json::binary({});
    // Whole seconds, because this value goes through XML too; a fraction is checked only in
    // binary, in a later test.
    value["date"] = PropertyList::date(1797127200.0);
    value["list"] = Json::array({"a", 1, Json::object({{"nested", Json::array()}})});
    value["empty dictionary"] = Json::object();
    return value;
}

}  // namespace

class PropertyListTest : public AppFolderTest {
protected:
    fs::path file() const { return home() / "store.plist"; }
};

TEST_F(PropertyListTest, EveryKindRoundTripsInBothFormatsWithKeyOrderAndTypes) {
    for (const auto format : {PropertyListFormat::xml, PropertyListFormat::binary}) {
        SCOPED_TRACE(format == PropertyListFormat::xml ? "xml" : "binary");
        ASSERT_TRUE(PropertyList::write(file(), everyKind(), format));
        const auto back = PropertyList::readDictionary(file());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, everyKind());
        EXPECT_EQ(back->dump(), everyKind().dump());  // same key order, integers stay integers
        // Json treats 2 and 2.0 as equal, so comparing the values alone would not show a real that
        // came back as an integer.
        EXPECT_TRUE((*back)["whole real"].is_number_float());
        EXPECT_TRUE((*back)["data"].is_binary());
        EXPECT_EQ(PropertyList::dateSeconds((*back)["date"]), 1797127200.0);
    }
    // The binary pass runs last, so that is the file left here. Searching backwards from position
    // 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(qvtest::readText(file()).rfind("bplist00", 0), 0u);
}

TEST_F(PropertyListTest, WritesXmlByDefaultAndListRootsToo) {
    const Json list = Json::array({Json::object({{"downName", "a"}, {"downm3u8", true}}), "text"});
    ASSERT_TRUE(PropertyList::write(file(), list));
    const std::string xml = qvtest::readText(file());
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
    EXPECT_NE(xml.find("<key>downm3u8</key>"), std::string::npos);
    EXPECT_EQ(PropertyList::readList(file()), list);
    EXPECT_EQ(PropertyList::read(file()), list);
    // The file is readable, but its root is a list: the typed readers answer nullopt for the other
    // kind of root instead of converting it.
    EXPECT_EQ(PropertyList::readDictionary(file()), std::nullopt);
}

TEST_F(PropertyListTest, ReadsFilesWrittenByAnotherImplementation) {
    const auto dictionary = PropertyList::readDictionary(qvtest::fixturePath("files/binary-dictionary.plist"));
    ASSERT_TRUE(dictionary.has_value());
    EXPECT_EQ((*dictionary)["name"], "全部比赛");
    EXPECT_EQ((*dictionary)["count"], -42);
    // This is 2^53 + 1, which a double cannot hold: passing through one would give
    // 9007199254740992.
    EXPECT_EQ((*dictionary)["big"], 9007199254740993LL);
    EXPECT_EQ((*dictionary)["ratio"], 0.7);
    EXPECT_EQ((*dictionary)["enabled"], true);
    EXPECT_EQ((*dictionary)["off"], false);
    EXPECT_EQ((*dictionary)["payload"], Json::binary({0, 1, 2, 254, 255}));
    EXPECT_EQ(PropertyList::dateSeconds((*dictionary)["when"]), 1797127200.0);
    EXPECT_EQ((*dictionary)["teams"][0]["teamname"], "湖人");
    EXPECT_EQ((*dictionary)["empty"], Json::object());
    EXPECT_EQ(PropertyList::readList(qvtest::fixturePath("files/binary-dictionary.plist")), std::nullopt);

    const auto list = PropertyList::readList(qvtest::fixturePath("files/xml-list.plist"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, Json::parse(R"([{"downName":"a","downm3u8":true},"text",3,1.5])"));
}

TEST_F(PropertyListTest, BinaryMadeByLibplistItselfIsRead) {
    plist_t root = plist_new_dict();
    // The dictionary takes ownership of the new node, so freeing the root later frees this one as
    // well.
    plist_dict_set_item(root, "n", plist_new_uint(7));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // The length is passed because binary data holds zero bytes, at which a plain C string would
    // end. The copy is made before the buffer is freed.
    qvtest::writeText(file(), std::string(bytes, length));
    plist_to_bin_free(bytes);
    plist_free(root);
    EXPECT_EQ(PropertyList::read(file()), Json::object({{"n", 7}}));
}

TEST_F(PropertyListTest, MissingDamagedAndWrongRootedFilesReadAsNone) {
    const auto valid = PropertyList::serialize(everyKind(), PropertyListFormat::xml);
    const auto validBinary = PropertyList::serialize(everyKind(), PropertyListFormat::binary);
    ASSERT_TRUE(valid && validBinary);
    // The last three entries are well-formed XML and fail only for their scalar root; the others
    // fail to parse as a property list at all.
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"empty", ""},
        {"garbage", "this is not a property list"},
        {"json", R"({"a": 1})"},
        {"truncated xml", std::string(valid->begin(), valid->begin() + valid->size() / 2)},
        {"truncated binary", std::string(validBinary->begin(), validBinary->begin() + validBinary->size() / 2)},
        {"binary header only", "bplist00"},
        {"string root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>x</string></plist>"},
        {"integer root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><integer>1</integer></plist>"},
        {"date root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><date>2026-12-13T02:00:00Z</date></plist>"},
    };
    // Has to come before the loop, whose first case creates the file.
    EXPECT_EQ(PropertyList::read(file()), std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::writeText(file(), c.contents);
        EXPECT_EQ(PropertyList::read(file()), std::nullopt);
        EXPECT_EQ(PropertyList::readDictionary(file()), std::nullopt);
        EXPECT_EQ(PropertyList::readList(file()), std::nullopt);
    }
    EXPECT_EQ(PropertyList::read(home()), std::nullopt);  // a folder
}

TEST_F(PropertyListTest, ADamagedTextHoldingANulReadsUpToIt) {
    const std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                            "<key>name</key><string>x\x01\0\0y</string>"
                            "<key>n</key><integer>1</integer></dict></plist>"s;
    const auto value = PropertyList::parse(xml);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, Json::parse(R"({"name": "x\u0001", "n": 1})"));
}

// Kept as read, such a text could never be written back, nor anything stored beside it.
TEST_F(PropertyListTest, TextsThatAreNotUtf8ReadWithTheReplacementCharacter) {
    // Each bad byte becomes one replacement character. \xE9 starts a three-byte sequence but a
    // space follows, giving one; \xE5\x85 is a sequence cut short and gives two.
    const std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                            "<key>name</key><string>caf\xE9 \xE5\x85</string>"
                            "<key>k\xFF</key><integer>1</integer></dict></plist>";
    // Object 0 is the root dictionary, and its pair {1, 2} refers to object 1 as the key and
    // object 2 as the value.
    const std::string binary = qvtest::binaryPropertyList({qvtest::BinaryObject::dictionary({{1, 2}}),
                                                           qvtest::BinaryObject::text("name"),
                                                           qvtest::BinaryObject::text("caf\xE9 \xE5\x85")});
    const struct {
        const char* name;
        std::string bytes;
        Json read;
    } cases[] = {
        {"XML", xml, Json::parse(R"({"name": "caf\ufffd \ufffd\ufffd", "k\ufffd": 1})")},
        {"binary", binary, Json::parse(R"({"name": "caf\ufffd \ufffd\ufffd"})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = PropertyList::parse(c.bytes);
        ASSERT_TRUE(value);
        EXPECT_EQ(*value, c.read);
        EXPECT_TRUE(PropertyList::isPropertyList(*value));
    }
}

TEST_F(PropertyListTest, ValuesThatAreNotPropertyListsAreRefusedAndLeaveTheOldFile) {
    Json deep = "leaf";
    for (int i = 0; i < 600; ++i) deep = Json::array({deep});
    // Strings with a NUL are built with an explicit length, or they would stop at the NUL and be
    // valid. The scalar roots at the end are sound values that serialize takes in memory; only
    // write refuses them.
    const struct {
        const char* name;
        Json root;
    } cases[] = {
        {"null inside a dictionary", Json::object({{"a", 1}, {"b", nullptr}})},
        {"null inside a list", Json::array({1, nullptr})},
        {"text with a NUL", Json::object({{"a", std::string("x\0y", 3)}})},
        {"key with a NUL", Json::object({{std::string("k\0", 2), 1}})},
        {"text that is not UTF-8", Json::object({{"a", "\xb1\xc8\xc8\xfc"}})},  // GB 18030 bytes
        {"overlong UTF-8", Json::array({"\xc0\xaf"})},
        {"UTF-8 surrogate", Json::array({"\xed\xa0\x80"})},
        {"key that is not UTF-8", Json::object({{"\xff", 1}})},
        {"unsigned beyond int64", Json::object({{"a", std::numeric_limits<std::uint64_t>::max()}})},
        {"date out of range", Json::object({{"a", PropertyList::date(1e12)}})},
        {"date not finite", Json::object({{"a", PropertyList::date(std::nan(""))}})},
        {"nested too deep", Json::array({deep})},
        {"text root", Json("text")},
        {"number root", Json(3)},
        {"null root", Json()},
        {"date root", PropertyList::date(0)},
    };
    ASSERT_TRUE(PropertyList::write(file(), everyKind()));
    const std::string old = qvtest::readText(file());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PropertyList::write(file(), c.root));
        EXPECT_EQ(qvtest::readText(file()), old);
    }
    // isPropertyList judges a value, not whether it may be the root of a file, so a bare text
    // passes here although write refuses it.
    EXPECT_FALSE(PropertyList::isPropertyList(nullptr));
    EXPECT_TRUE(PropertyList::isPropertyList("a scalar is a value"));
    // With no old file to keep, a refused write must not leave an empty or partial one behind.
    EXPECT_FALSE(PropertyList::write(home() / "never.plist", Json::array({nullptr})));
    EXPECT_FALSE(fs::exists(home() / "never.plist"));
}

TEST_F(PropertyListTest, AFailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(PropertyList::write(file(), Json::object({{"version", 1}})));
    {
        // The fault lives only in this block, so it is gone before the file is read again below.
        const qvtest::WriteFault fault(fnd::AtomicWriteStep::rename);
        EXPECT_FALSE(PropertyList::write(file(), Json::object({{"version", 2}})));
    }
    EXPECT_EQ(PropertyList::readDictionary(file()), Json::object({{"version", 1}}));
}

TEST_F(PropertyListTest, ScalarsSerializeInMemoryAndDatesKeepFractionsInBinary) {
    const Json date = PropertyList::date(1797127200.25);
    const auto binary = PropertyList::serialize(date, PropertyListFormat::binary);
    ASSERT_TRUE(binary.has_value());
    // A quarter is exact in a double, so the fraction can be compared without a tolerance.
    EXPECT_EQ(PropertyList::dateSeconds(*PropertyList::parse(*binary)), 1797127200.25);
    const auto xml = PropertyList::serialize(Json("text"), PropertyListFormat::xml);
    ASSERT_TRUE(xml.has_value());
    EXPECT_EQ(PropertyList::parse(*xml), Json("text"));
    EXPECT_EQ(PropertyList::parse(fnd::Bytes()), std::nullopt);
    // The key "$date" does not make a dictionary a date by itself; with a text under it, it stays
    // an ordinary dictionary.
    EXPECT_FALSE(PropertyList::isDate(Json::object({{"$date", "text"}})));
}

TEST_F(PropertyListTest, TextsThatXmlCannotCarryMakeTheFileBinary) {
    // XML parsers turn \r\n into \n, and XML 1.0 has no form for \x01, \x07 or \x1b, even escaped.
    // Write was not asked for binary here, yet must use it so that the value comes back unchanged.
    const Json value = Json::object({{"title", "line\r\nbreak \x01 bell \x07"}, {"key\x1b", "escape"}});
    ASSERT_TRUE(PropertyList::write(file(), value));
    EXPECT_EQ(qvtest::readText(file()).rfind("bplist00", 0), 0u);
    EXPECT_EQ(PropertyList::readDictionary(file()), value);
}
