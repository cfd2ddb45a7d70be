/*
 * Checks how null and mixed JSON values are made harmless before models use them, and how models
 * and shared managers are created. One helper turns a single value into text, the other removes
 * nulls from a container in place at any depth. The model case joins the two halves: create calls
 * the virtual initialiser, which reads its field through the text helper.
 */
#include "core/BaseObject.h"
#include "core/SigleObject.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

TEST(StripNullWithString, GivesTextsNumbersAndEmptyForTheRest) {
    const struct {
        Json value;
        std::string text;
    } cases[] = {
        {"abc", "abc"},       {"", ""},          {0, "0"},
        {12, "12"},           {1.5, "1.5"},      {true, "1"},
        {false, "0"},         {1234567890123LL, "1234567890123"},
        {nullptr, ""},        {Json::object(), ""}, {Json::array({1}), ""},
    };
    // Booleans become "1" and "0", large integers keep all their digits, and null, objects and
    // arrays give an empty text.
    for (const auto& c : cases) EXPECT_EQ(stripNullWithString(c.value), c.text) << c.value.dump();
}

TEST(StripNullValues, RemovesNullsFromAList) {
    Json list = Json::array({nullptr, 1, nullptr});
    stripNullValues(list);
    EXPECT_EQ(list, Json::array({1}));
}

TEST(StripNullValues, CleansNestedContainersAtAnyDepth) {
    Json dictionary = {{"entry", Json::array({nullptr, "text"})}, {"gone", nullptr}, {"keep", 0}};
    // The innermost array holds nothing but a null. It must end up empty yet stay in place, since
    // only nulls are removed and not the containers they leave empty.
    dictionary["deep"] = Json::array({Json::array({Json::object({{"x", nullptr}, {"y", Json::array({nullptr})}})})});
    stripNullValues(dictionary);
    const Json expected = {{"entry", Json::array({"text"})},
                           {"keep", 0},
                           {"deep", Json::array({Json::array({Json::object({{"y", Json::array()}})})})}};
    EXPECT_EQ(dictionary, expected);
}

TEST(StripNullValues, LeavesOtherValuesAlone) {
    Json text = "abc";
    stripNullValues(text);
    EXPECT_EQ(text, "abc");
    Json empty = Json::array();
    stripNullValues(empty);
    EXPECT_TRUE(empty.empty());
}

struct Model : BaseObject {
    std::string name;
    void initContentWithDic(const Json& dic) override {
        BaseObject::initContentWithDic(dic);
        // A missing name takes the null default, so it gives the same empty text as an explicit
        // null.
        name = stripNullWithString(dic.value("name", Json()));
    }
};

TEST(BaseObject, CreateRunsTheModelsInitialiser) {
    EXPECT_EQ(BaseObject::create<Model>({{"name", 7}})->name, "7");
    EXPECT_EQ(BaseObject::create<Model>({{"name", nullptr}})->name, "");
}

struct Manager : SigleObject {};

// The first request decides the type of the one instance; later requests with or without the
// subclass get that same object.
TEST(SigleObject, OneInstanceForTheWholeTree) {
    const auto first = SigleObject::sharedManager<Manager>();
    EXPECT_NE(dynamic_cast<Manager*>(first.get()), nullptr);
    EXPECT_EQ(SigleObject::sharedManager(), first);
    EXPECT_EQ(SigleObject::sharedManager<Manager>(), first);
}

// The reverse order: the base is created first, so asking for Manager returns an object that is
// not a Manager. This test and the one above can both hold only if each starts with no instance
// made.
TEST(SigleObject, TheBaseAskedFirstServesTheSubclassToo) {
    const auto first = SigleObject::sharedManager();
    EXPECT_EQ(dynamic_cast<Manager*>(first.get()), nullptr);
    EXPECT_EQ(SigleObject::sharedManager<Manager>(), first);
}

}  // namespace
