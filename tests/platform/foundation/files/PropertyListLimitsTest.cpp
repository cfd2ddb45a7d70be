#include "platform/foundation/Json.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/files/PropertyListLimits.h"
#include "tests/platform/foundation/files/FileTestHelpers.h"
#include "tests/support/AllocationMeter.h"
#include "tests/support/PropertyListBytes.h"
#include "tests/support/TestEnvironment.h"

#include <optional>
#include <string>

using fnd::Json;
using fnd::PropertyList;
using fnd::PropertyListFormat;
using fnd::PropertyListLimits;
using qvtest::BinaryObject;
namespace fs = std::filesystem;

namespace {

constexpr int kDepthLimit = PropertyListLimits::kMaxDepth;

// The value that deepXmlPropertyList(levels) and deepBinaryPropertyList(levels) hold.
Json deepValue(int levels) {
    Json value = "leaf";
    for (int i = 1; i < levels; ++i) value = Json::array({std::move(value)});
    return Json::object({{"deep", std::move(value)}});
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

}  // namespace

class PropertyListLimitsTest : public AppFolderTest {};

// The parser would overflow the stack on the deepest of these (or take seconds on a binary list
// tens of thousands deep): they are refused before it sees them.
TEST_F(PropertyListLimitsTest, NestingPastTheLimitIsRefusedBeforeParsing) {
    const struct {
        const char* name;
        std::string bytes;
        std::optional<Json> read;
    } cases[] = {
        {"XML 200,000 deep", qvtest::deepXmlPropertyList(200000), std::nullopt},
        {"binary 200,000 deep", qvtest::deepBinaryPropertyList(200000), std::nullopt},
        {"XML one past the limit", qvtest::deepXmlPropertyList(kDepthLimit + 1), std::nullopt},
        {"binary one past the limit", qvtest::deepBinaryPropertyList(kDepthLimit + 1), std::nullopt},
        {"XML at the limit", qvtest::deepXmlPropertyList(kDepthLimit), deepValue(kDepthLimit)},
        {"binary at the limit", qvtest::deepBinaryPropertyList(kDepthLimit), deepValue(kDepthLimit)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::writeText(home() / "deep.plist", c.bytes);
        EXPECT_EQ(PropertyList::read(home() / "deep.plist"), c.read);
    }
}

// What can be written can be read back, and the other way round, at the limit.
TEST_F(PropertyListLimitsTest, ValuesAtTheDepthLimitAreWrittenAndReadBack) {
    for (const auto format : {PropertyListFormat::xml, PropertyListFormat::binary}) {
        const auto atLimit = PropertyList::serialize(deepValue(kDepthLimit), format);
        ASSERT_TRUE(atLimit);
        EXPECT_EQ(PropertyList::parse(*atLimit), deepValue(kDepthLimit));
        EXPECT_FALSE(PropertyList::serialize(deepValue(kDepthLimit + 1), format));
    }
}

TEST_F(PropertyListLimitsTest, FilesPastTheSizeLimitAreRefused) {
    // A dictionary holding one data value, sized to make the file exactly as large as allowed.
    // (The data's length and the offsets take as many bytes as they will at the limit.)
    const std::size_t probe = PropertyListLimits::kMaxBytes - 4096;
    const auto probed = PropertyList::serialize({{"d", Json::binary(fnd::Bytes(probe))}}, PropertyListFormat::binary);
    ASSERT_TRUE(probed);
    const std::size_t dataAtLimit = PropertyListLimits::kMaxBytes - (probed->size() - probe);
    for (const std::size_t extra : {0, 1}) {
        SCOPED_TRACE(extra);
        const Json value = {{"d", Json::binary(fnd::Bytes(dataAtLimit + extra, 0x5A))}};
        ASSERT_TRUE(PropertyList::write(home() / "large.plist", value, PropertyListFormat::binary));
        ASSERT_EQ(fs::file_size(home() / "large.plist"), PropertyListLimits::kMaxBytes + extra);
        const auto read = PropertyList::read(home() / "large.plist");
        EXPECT_EQ(read.has_value(), extra == 0);
        if (read) EXPECT_EQ(read->at("d").get_binary().size(), dataAtLimit);
    }
}

// A binary list's references are followed by a walk of its own, each object entered once.
TEST_F(PropertyListLimitsTest, BinaryReferencesOutOfRangeCyclesAndTooManyValuesAreRefused) {
    // Lists that each hold the next one twice: 2^20 values below the root, each object shared.
    const auto doubling = [](bool oneMore) {
        constexpr std::uint64_t kChain = 19;
        std::vector<BinaryObject> objects;
        objects.push_back(oneMore ? BinaryObject::list({1, kChain + 1}) : BinaryObject::list({1}));
        for (std::uint64_t i = 1; i <= kChain; ++i) objects.push_back(BinaryObject::list({i + 1, i + 1}));
        objects.push_back(BinaryObject::text("x"));
        return qvtest::binaryPropertyList(objects);
    };
    static_assert(PropertyListLimits::kMaxBinaryValues == 1u << 20);
    const struct {
        const char* name;
        std::string bytes;
        bool within;
    } cases[] = {
        {"a list holding itself", qvtest::binaryPropertyList({BinaryObject::list({0})}), false},
        {"a cycle through two lists",
         qvtest::binaryPropertyList({BinaryObject::list({1}), BinaryObject::list({0})}), false},
        {"a reference past the objects", qvtest::binaryPropertyList({BinaryObject::list({1, 7})}), false},
        {"a root past the objects", qvtest::binaryPropertyList({BinaryObject::list({})}, 1), false},
        {"a key past the objects", qvtest::binaryPropertyList({BinaryObject::dictionary({{9, 0}})}), false},
        {"values shared up to the limit", doubling(false), true},
        {"one value past it", doubling(true), false},
        {"an object shared at two depths",
         qvtest::binaryPropertyList({BinaryObject::list({1, 2}), BinaryObject::list({2}), BinaryObject::text("x")}),
         true},
        {"cut off in the trailer", qvtest::binaryPropertyList({BinaryObject::list({})}).substr(0, 30), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnd::binaryPropertyListWithinLimits(c.bytes), c.within);
        if (!c.within) EXPECT_EQ(PropertyList::parse(c.bytes), std::nullopt);
    }
    const auto shared = qvtest::binaryPropertyList(
        {BinaryObject::list({1, 2}), BinaryObject::list({2}), BinaryObject::text("x")});
    EXPECT_EQ(PropertyList::parse(shared), Json::parse(R"([["x"], "x"])"));
}

// The parser copies a shared object whole for every reference to it: a list is weighed by the
// bytes of texts and data it would copy, not by the bytes it takes on disk.
TEST_F(PropertyListLimitsTest, SharedDataIsWeighedByTheBytesTheParserWouldCopy) {
    // A list referring `times` times to one data object of `size` bytes.
    const auto sharedData = [](std::size_t size, std::uint64_t times) {
        return qvtest::binaryPropertyList(
            {BinaryObject::list(std::vector<std::uint64_t>(times, 1)), BinaryObject::data(std::string(size, 'd'))});
    };
    static_assert(PropertyListLimits::kMaxBinaryCopiedBytes == 64u << 20);
    const struct {
        const char* name;
        std::string bytes;
        bool within;
    } cases[] = {
        {"64 KiB shared 1,024 times: at the limit", sharedData(64u << 10, 1024), true},
        {"64 KiB shared 1,025 times", sharedData(64u << 10, 1025), false},
        // About 20 GB for the parser out of one megabyte on disk.
        {"1 MiB shared 20,000 times", sharedData(1u << 20, 20000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnd::binaryPropertyListWithinLimits(c.bytes), c.within);
        if (c.within) continue;
        const qvtest::AllocationMeter meter;
        EXPECT_EQ(PropertyList::parse(c.bytes), std::nullopt);
        if (qvtest::AllocationMeter::available()) EXPECT_LT(meter.totalBytes(), c.bytes.size() + (1u << 20));
    }
    // A few references to a small object are read as they always were.
    const auto few = PropertyList::parse(sharedData(3, 4));
    ASSERT_TRUE(few);
    EXPECT_EQ(few->size(), 4u);
}

// The XML scan keeps count of open elements; markup whose extent the parser could read otherwise
// (and so nest deeper than counted) is refused.
TEST_F(PropertyListLimitsTest, XmlMarkupIsCountedOnlyWhereItsExtentIsSure) {
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string header = declaration + "<plist version=\"1.0\">";
    const std::string deep = repeated("<array>", 2 * kDepthLimit);
    const struct {
        const char* name;
        std::string bytes;
        bool within;
    } cases[] = {
        {"lists inside a comment", header + "<dict><!-- " + deep + " --></dict></plist>", true},
        {"lists inside character data", header + "<dict><key>a</key><string><![CDATA[" + deep + "]]></string></dict></plist>",
         true},
        {"a document type",
         declaration + "<!DOCTYPE plist PUBLIC \"-//Q//DTD PLIST 1.0//EN\" \"plist.dtd\">\n<plist version=\"1.0\"><dict/></plist>",
         true},
        {"a short comment", header + "<dict><!--> " + deep + " --></dict></plist>", false},
        {"a quoted '>' in a tag", "<plist version=\"1>0\"><dict/></plist>", false},
        {"a quoted end in an end tag", header + "<array><array></array a=\">\"></array></plist>", false},
        {"a quoted end in a processing instruction", header + "<array><?x \"?>\" " + deep + " ?></array></plist>", false},
        {"a self-closing tag with an attribute", header + "<array a=/></plist>", false},
        {"an end tag closing another element", header + "<array></dict></plist>", false},
        {"a document type with declarations",
         declaration + "<!DOCTYPE plist [ <!ELEMENT plist ANY> ]>\n<plist version=\"1.0\"><dict/></plist>", false},
        {"an unclosed comment", header + "<dict><!-- ", false},
        {"elements of any name count", header + repeated("<x>", kDepthLimit + 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnd::xmlPropertyListWithinLimits(c.bytes), c.within);
    }
}
