/*
 * Puts archivable objects, lists of them and plain Json values through KeyedArchive and back,
 * first in memory and then through a file. A value is stored in a property list under a key the
 * caller picks, and only the same key brings it back. Unarchiving reports failure as null for an
 * object and as nullopt for a list or value. The tests that use files share one path per fixture,
 * so a successful archive replaces the previous one, and the first file check for bad data needs
 * that path to be still empty.
 */
#include "platform/foundation/files/KeyedArchive.h"
#include "platform/foundation/files/PropertyList.h"
#include "tests/platform/foundation/files/FileTestHelpers.h"
#include "tests/support/TestEnvironment.h"

#include <string>

using fnd::Json;
using fnd::KeyedArchive;
namespace fs = std::filesystem;

namespace {

// A channel label as the label editor keeps it.
class Label : public fnd::Archivable {
public:
    Label(std::string title, long long index, bool canMove) : title(std::move(title)), index(index), canMove(canMove) {}

    Json encode() const override { return {{"_title", title}, {"_indexPath", index}, {"_canMove", canMove}}; }

    // Checks the kind of each required entry before get, which would throw on a mismatch; null
    // means the dictionary is no label. So {"_title": 5} stops at is_string, and {"_title": "no
    // index"} stops because _indexPath is absent.
    static std::shared_ptr<Label> decode(const Json& dictionary) {
        const auto title = dictionary.find("_title");
        const auto index = dictionary.find("_indexPath");
        if (title == dictionary.end() || !title->is_string() || index == dictionary.end() ||
            !index->is_number_integer()) {
            return nullptr;
        }
        // The flag is optional: a dictionary without it decodes to a label that cannot move.
        return std::make_shared<Label>(title->get<std::string>(), index->get<long long>(),
                                       dictionary.value("_canMove", false));
    }

    bool operator==(const Label& other) const {
        return title == other.title && index == other.index && canMove == other.canMove;
    }

    std::string title;
    long long index;
    bool canMove;
};

// An object whose encoding is not a dictionary.
class Broken : public fnd::Archivable {
public:
    // A text is a valid property list value, so a refusal of this object comes from the rule that
    // an object must encode to a dictionary.
    Json encode() const override { return "not a dictionary"; }
    static std::shared_ptr<Broken> decode(const Json&) { return std::make_shared<Broken>(); }
};

static_assert(fnd::ArchivableClass<Label>);

std::vector<std::shared_ptr<Label>> someLabels() {
    return {std::make_shared<Label>("头条", 0, false), std::make_shared<Label>("NBA", 1, true)};
}

}  // namespace

class KeyedArchiveTest : public AppFolderTest {
protected:
    fs::path file() const { return home() / "labels.archive"; }
};

TEST_F(KeyedArchiveTest, ObjectsListsAndValuesRoundTripInMemory) {
    const auto one = KeyedArchive::archiveObject(Label("足球", 3, true), "label");
    ASSERT_TRUE(one.has_value());
    const auto label = KeyedArchive::unarchiveObject<Label>(*one, "label");
    ASSERT_TRUE(label);
    EXPECT_EQ(*label, Label("足球", 3, true));

    const auto many = KeyedArchive::archiveList(someLabels(), "kKRTSelectedLabelsLocalPath");
    ASSERT_TRUE(many.has_value());
    const auto labels = KeyedArchive::unarchiveList<Label>(*many, "kKRTSelectedLabelsLocalPath");
    ASSERT_TRUE(labels.has_value());
    ASSERT_EQ(labels->size(), 2u);
    // Both sides are dereferenced to compare fields. The pointers could not match, as someLabels()
    // makes new objects on each call.
    EXPECT_EQ(*(*labels)[0], *someLabels()[0]);
    EXPECT_EQ(*(*labels)[1], *someLabels()[1]);

    const Json settings = {{"com.quorvex.client.night", "0.500000"}, {"bytes", Json::binary({1, 2})}};
    for (const Json& value : {settings, Json("a text"), Json::array()}) {
        const auto data = KeyedArchive::archiveValue(value, "root");
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(KeyedArchive::unarchiveValue(*data, "root"), value);
    }
}

TEST_F(KeyedArchiveTest, FilesHoldTheKeyAndTheEncodedDictionary) {
    ASSERT_TRUE(KeyedArchive::archiveObjectToFile(Label("CBA", 2, true), "label", file()));
    // Read with PropertyList rather than KeyedArchive, so the layout on disk is checked by itself:
    // the key at the root, with the encoded dictionary directly under it.
    EXPECT_EQ(fnd::PropertyList::readDictionary(file()),
              Json::parse(R"({"label": {"_title": "CBA", "_indexPath": 2, "_canMove": true}})"));
    const auto label = KeyedArchive::unarchiveObjectFromFile<Label>(file(), "label");
    ASSERT_TRUE(label);
    EXPECT_EQ(*label, Label("CBA", 2, true));

    ASSERT_TRUE(KeyedArchive::archiveListToFile(someLabels(), "labels", file()));
    const auto labels = KeyedArchive::unarchiveListFromFile<Label>(file(), "labels");
    ASSERT_TRUE(labels.has_value());
    EXPECT_EQ(labels->size(), 2u);

    ASSERT_TRUE(KeyedArchive::archiveValueToFile("udid-1234", "root", file()));
    EXPECT_EQ(KeyedArchive::unarchiveValueFromFile(file(), "root"), Json("udid-1234"));
}

TEST_F(KeyedArchiveTest, UnarchivingFailsOnBadDataWrongKeysAndUnfitValues) {
    // The archives made with archiveObject and archiveValue here use the key "label", so apart
    // from the wrong-key case they fail for their bytes or their value, not for a key that is not
    // found.
    const auto label = *KeyedArchive::archiveObject(Label("a", 1, false), "label");
    const auto text = *KeyedArchive::archiveValue("just text", "label");
    const auto unfit = *KeyedArchive::archiveValue(Json::object({{"_title", 5}}), "label");
    // The first element decodes and the second has no _indexPath. The whole list has to fail, not
    // come back one label short.
    const auto mixedList = *KeyedArchive::archiveValue(
        Json::array({Label("a", 1, false).encode(), Json::object({{"_title", "no index"}})}), "label");
    const auto xmlList = *fnd::PropertyList::serialize(Json::array({1}), fnd::PropertyListFormat::xml);
    const struct {
        const char* name;
        fnd::Bytes data;
        std::string key;
    } cases[] = {
        {"empty data", {}, "label"},
        {"garbage", {'n', 'o', 'p', 'e'}, "label"},
        {"truncated", fnd::Bytes(label.begin(), label.begin() + label.size() / 2), "label"},
        {"wrong key", label, "other"},
        {"list root", xmlList, "label"},
        {"text under the key", text, "label"},
        {"dictionary that does not decode", unfit, "label"},
        {"list with one bad element", mixedList, "label"},
    };
    // Every case must fail both ways: the mixed list is no dictionary for unarchiveObject, and the
    // unfit dictionary is no list for unarchiveList.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyedArchive::unarchiveObject<Label>(c.data, c.key), nullptr);
        EXPECT_EQ(KeyedArchive::unarchiveList<Label>(c.data, c.key), std::nullopt);
    }
    EXPECT_EQ(KeyedArchive::unarchiveValue(label, "other"), std::nullopt);
    EXPECT_EQ(KeyedArchive::unarchiveValue({'x'}, "label"), std::nullopt);

    EXPECT_EQ(KeyedArchive::unarchiveObjectFromFile<Label>(file(), "label"), nullptr);  // missing
    qvtest::writeText(file(), "<?xml version=\"1.0\"?><plist><dict><key>label</key>");
    EXPECT_EQ(KeyedArchive::unarchiveObjectFromFile<Label>(file(), "label"), nullptr);  // damaged
    EXPECT_EQ(KeyedArchive::unarchiveValueFromFile(file(), "label"), std::nullopt);
}

TEST_F(KeyedArchiveTest, ArchivingSomethingThatIsNotAPropertyListFailsAndLeavesTheFile) {
    ASSERT_TRUE(KeyedArchive::archiveValueToFile("old", "root", file()));
    const std::string old = qvtest::readText(file());

    EXPECT_EQ(KeyedArchive::archiveValue(Json::object({{"a", nullptr}}), "root"), std::nullopt);
    EXPECT_EQ(KeyedArchive::archiveObject(Broken(), "root"), std::nullopt);
    // A null pointer makes the whole list fail; it is not skipped.
    EXPECT_EQ(KeyedArchive::archiveList<Label>({someLabels()[0], nullptr}, "root"), std::nullopt);
    EXPECT_FALSE(KeyedArchive::archiveValueToFile(Json::array({nullptr}), "root", file()));
    EXPECT_FALSE(KeyedArchive::archiveObjectToFile(Broken(), "root", file()));
    EXPECT_EQ(qvtest::readText(file()), old);
}
