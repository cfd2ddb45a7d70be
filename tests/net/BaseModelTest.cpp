/*
 * Exercises the reply model's base class: its counters, its description text and its shared date
 * formatter. A small subclass overrides the two virtual hooks, one that reads a reply and one that
 * lists properties, and its factory calls the first after construction, so the override runs on a
 * complete object.
 */
#include "net/BaseModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class AlbumModel : public BaseModel {
public:
    static std::shared_ptr<AlbumModel> create(const fnd::Json& result) {
        auto model = std::shared_ptr<AlbumModel>(new AlbumModel());
        model->initWithResult(result);
        return model;
    }
    std::optional<std::string> title;
    std::optional<std::string> cover;

protected:
    void initWithResult(const fnd::Json& result) override {
        BaseModel::initWithResult(result);
        if (result.contains("title")) title = result["title"].get<std::string>();
    }
    // An unset field is listed as JSON null. The description leaves nulls out, so an album without
    // a cover has no "cover" in its text.
    fnd::Json ownProperties() const override {
        return fnd::Json{{"title", title ? fnd::Json(*title) : fnd::Json()},
                         {"cover", cover ? fnd::Json(*cover) : fnd::Json()}};
    }
};

TEST(BaseModelTest, CountersStartAtZeroWhateverTheReply) {
    const auto model = BaseModel::create(fnd::Json{{"total", 9}, {"per_page", 3}});
    // The reply offers 9 and 3, yet the sum of the four counters must be 0.
    EXPECT_EQ(model->total + model->per_page + model->current_page + model->page_max, 0u);
    EXPECT_EQ(BaseModel::create(nullptr)->total, 0u);
}

TEST(BaseModelTest, DescriptionListsOwnPropertiesWithValues) {
    const auto base = BaseModel::create(fnd::Json::object())->description();
    EXPECT_NE(base.find("page_max"), std::string::npos);
    const auto album = AlbumModel::create(fnd::Json{{"title", "决赛"}})->description();
    EXPECT_NE(album.find("决赛"), std::string::npos);
    EXPECT_EQ(album.find("cover"), std::string::npos);
    // The override does not merge in the base class's list, so base counters such as total stay
    // out.
    EXPECT_EQ(album.find("total"), std::string::npos);
}

TEST(BaseModelTest, FormatterReadsAndWritesLocalServerTimes) {
    const auto formatter = BaseModel::getDateFormatter();
    const auto date = formatter.dateFromString("2026-12-13 10:00:00");
    ASSERT_TRUE(date);
    EXPECT_EQ(formatter.stringFromDate(*date), "2026-12-13 10:00:00");
    // 10:00 in Shanghai is 02:00 UTC.
    EXPECT_DOUBLE_EQ(std::fmod(date->secondsSince1970(), 86400.0), 2 * 3600.0);
    EXPECT_FALSE(formatter.dateFromString("13/12/2026"));
}

}  // namespace
