/*
 * Reads a day of finished matches from JSON, measures the row height of each match and decides
 * whether two entries mean the same match. fromJson() maps the dictionaries through map(), wraps
 * the models in shared pointers and passes them to setList(), which stores each height in the
 * match itself. The table can then use the stored height without measuring text again, as long as
 * the screen width stays the same.
 */
#include "schedule/LiveOverObj.h"

#include "app/KRTBannerContent.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/TextMeasurer.h"

#include <algorithm>

const fnd::ModelMap<LiveOverMatchObj>& LiveOverMatchObj::map() {
    using M = LiveOverMatchObj;
    // Built on first use and shared by later calls. `overMatchIsShow` and `height` are not listed,
    // so they keep their defaults when a match is read.
    static const fnd::ModelMap<M> map{
        fnd::field("saishi_id", &M::saishi_id),   fnd::field("title", &M::title),
        fnd::field("home_team", &M::home_team),   fnd::field("visit_team", &M::visit_team),
        fnd::field("home_logo", &M::home_logo),   fnd::field("visit_logo", &M::visit_logo),
        fnd::field("type", &M::type),             fnd::field("sdate", &M::sdate),
        fnd::field("stime", &M::stime),           fnd::field("url", &M::url),
        fnd::field("model", &M::model),           fnd::field("label", &M::label),
        fnd::field("tag", &M::tag),               fnd::field("jijin_url", &M::jijin_url),
        fnd::field("jijin_id", &M::jijin_id),     fnd::field("jijin_title", &M::jijin_title),
        fnd::field("luxiang_id", &M::luxiang_id), fnd::field("luxiang_title", &M::luxiang_title),
        fnd::field("luxiang_url", &M::luxiang_url), fnd::field("news_id", &M::news_id),
        fnd::field("news_title", &M::news_title), fnd::field("news_url", &M::news_url),
    };
    return map;
}

bool LiveOverMatchObj::isSameMatch(const LiveOverMatchObj& other) const {
    // One non-zero id is enough to settle the question: ids 7 and 0 differ even when the links or
    // titles agree. Links are compared only when both ids are 0.
    if (saishi_id != 0 || other.saishi_id != 0) return saishi_id == other.saishi_id;
    // The same holds here: a link on one side only makes the matches different.
    if (!jijin_url.empty() || !other.jijin_url.empty()) return jijin_url == other.jijin_url;
    return title == other.title && stime == other.stime;
}

// Needs a current text measurer and depends on the width, so a new screen width calls for
// setList() again.
double LiveOverObj::cellHeightForOverMatch(const LiveOverMatchObj& match, double screenWidth) {
    const auto measurer = gfx::TextMeasurer::current();
    const auto font = gfx::Font::systemFont(14);
    const double home = measurer->measure(match.home_team, font, 60).size.height;
    const double visit = measurer->measure(match.visit_team, font, 60).size.height;
    const double title = measurer->measure(match.title, font, screenWidth - 150).size.height;
    // The taller of the team column and the title column decides, plus 20. With names 17 high and
    // a title of 34 this is max(17 + 48, 34 + 29) + 20 = 85; a title of 51 gives 80 + 20 = 100.
    return std::max(std::max(home, visit) + 48, title + 29) + 20;
}

void LiveOverObj::setList(std::vector<OverElement> list, double screenWidth) {
    for (const auto& element : list) {
        // Ad entries are passed over. The height is written through the shared pointer, so copies
        // of the day that hold the same match see it too.
        if (const auto match = overMatchOfElement(element)) match->height = cellHeightForOverMatch(*match, screenWidth);
    }
    list_ = std::move(list);
}

std::shared_ptr<LiveOverObj> LiveOverObj::fromJson(const fnd::Json& object, double screenWidth) {
    if (!object.is_object()) return nullptr;
    auto day = std::make_shared<LiveOverObj>();
    if (const auto it = object.find("date"); it != object.end() && it->is_string()) day->date = it->get<std::string>();
    std::vector<OverElement> matches;
    if (const auto it = object.find("list"); it != object.end()) {
        for (auto& match : fnd::modelsFromJson<LiveOverMatchObj>(*it)) {
            matches.emplace_back(std::make_shared<LiveOverMatchObj>(std::move(match)));
        }
    }
    // Goes through setList() so that the heights are filled in; a missing "list" still gives a
    // day, with no matches.
    day->setList(std::move(matches), screenWidth);
    return day;
}
