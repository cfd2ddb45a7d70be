#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/json/ModelMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct KRTBannerContent;

// One finished match of the finished-matches page, built by the JSON-to-model mapper (keys equal
// the member names).
struct LiveOverMatchObj {
    std::int64_t saishi_id = 0;
    std::string title;
    std::string home_team;
    std::string visit_team;
    std::string home_logo;
    std::string visit_logo;
    std::string type;
    std::string sdate;
    std::string stime;
    std::string url;
    std::string model;
    std::string label;
    std::string tag;
    std::string jijin_url;
    std::int64_t jijin_id = 0;
    std::string jijin_title;
    std::int64_t luxiang_id = 0;
    std::string luxiang_title;
    std::string luxiang_url;
    std::int64_t news_id = 0;
    std::string news_title;
    std::string news_url;
    bool overMatchIsShow = true;
    double height = 0;

    // Matches of one day are the same when their non-zero ids are equal, else their non-empty
    // highlights links, else their titles and start times.
    bool isSameMatch(const LiveOverMatchObj& other) const;

    static const fnd::ModelMap<LiveOverMatchObj>& map();
};

// A finished match or an ad entry placed among the matches.
using OverElement = std::variant<std::shared_ptr<LiveOverMatchObj>, std::shared_ptr<KRTBannerContent>>;

inline std::shared_ptr<LiveOverMatchObj> overMatchOfElement(const OverElement& element) {
    const auto* match = std::get_if<std::shared_ptr<LiveOverMatchObj>>(&element);
    return match ? *match : nullptr;
}

inline std::shared_ptr<KRTBannerContent> bannerOfOverElement(const OverElement& element) {
    const auto* banner = std::get_if<std::shared_ptr<KRTBannerContent>>(&element);
    return banner ? *banner : nullptr;
}

// One day of finished matches.
class LiveOverObj {
public:
    std::string date;

    const std::vector<OverElement>& list() const { return list_; }
    // Sets the matches and gives each its row height for the given screen width.
    void setList(std::vector<OverElement> list, double screenWidth);
    // Replaces the elements without measuring again (banners placed or removed).
    void replaceElements(std::vector<OverElement> list) { list_ = std::move(list); }

    // A day from the file's object (none when it is not an object); heights for the width.
    static std::shared_ptr<LiveOverObj> fromJson(const fnd::Json& object, double screenWidth);
    // The row height of a finished match: teams at 60 points, the title at the screen width less
    // 150, in the system font of 14.
    static double cellHeightForOverMatch(const LiveOverMatchObj& match, double screenWidth);

    std::shared_ptr<LiveOverObj> copyDay() const { return std::make_shared<LiveOverObj>(*this); }

private:
    std::vector<OverElement> list_;
};
