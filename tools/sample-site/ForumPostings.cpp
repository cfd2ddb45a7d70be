/*
 * Keeps the users' posts and favourites in memory under one mutex, so they last as long as the
 * object. Each public method takes the lock once and hands out copies, which callers can use
 * without it. Topics and replies are stored oldest first and read backwards, while favourites are
 * kept newest first by inserting at the front. A topic's pictures are stored apart from its row,
 * tied to it by the tid that addTopic assigns.
 */
#include "ForumPostings.h"

#include <algorithm>

namespace site {

namespace {

// Tells PNG from the rest by its signature: rfind with position 0 can match at the very start
// only. Other bytes, empty ones included, count as JPEG.
std::string pictureMimeType(const std::string& bytes) {
    return bytes.rfind("\x89PNG", 0) == 0 ? "image/png" : "image/jpeg";
}

// Board 12's topics a new user keeps as favourites.
std::vector<ForumPostings::Json> sampleFavourites() {
    // Ids and titles repeat rows of board 12's sample list (5000 is its second, 4999 its third,
    // 4997 its fifth), so the two tables must change together.
    const std::vector<std::pair<long, const char*>> topics = {
        {5000, "今晚这场的裁判尺度大家怎么看？"},
        {4999, "晒晒我今天在现场拍的照片"},
        {4997, "主场新球衣实物图来了"},
    };
    std::vector<ForumPostings::Json> rows;
    for (const auto& [tid, title] : topics)
        rows.push_back({{"favid", std::to_string(tid - 4000)},
                        {"id", std::to_string(tid)},
                        {"idtype", "tid"},
                        {"title", title},
                        {"description", ""},
                        {"dateline", "1796900000"},
                        {"author", "蓝湾老球迷"},
                        {"authorid", "20001"},
                        {"replies", std::to_string(tid % 40)},
                        {"forum_name", "篮球讨论区"}});
    return rows;
}

}  // namespace

long ForumPostings::addTopic(const std::string& user, long fid, Json topic, std::vector<std::string> pictures,
                            const std::string& pictureBase) {
    const std::lock_guard lock(mutex_);
    const long tid = nextTid_++;
    // Overrides any tid and fid in the caller's row. topicsOfBoard relies on fid being there, as
    // it reads the key from a const row.
    topic["tid"] = tid;
    topic["fid"] = fid;
    Json images = Json::array();
    // Must run before `pictures` is moved away below. Two pictures of topic 6001 become
    // small/6001-0 and small/6001-1; the last number is the index that picture() takes.
    for (std::size_t index = 0; index < pictures.size(); ++index)
        images.push_back(pictureBase + "small/" + std::to_string(tid) + "-" + std::to_string(index));
    topic["img_list"] = images;
    topics_.emplace_back(user, std::move(topic));
    pictures_[tid] = std::move(pictures);
    return tid;
}

std::vector<ForumPostings::Json> ForumPostings::topicsOfBoard(long fid) const {
    const std::lock_guard lock(mutex_);
    std::vector<Json> found;
    for (auto each = topics_.rbegin(); each != topics_.rend(); ++each)
        if (each->second["fid"] == fid) found.push_back(each->second);
    return found;
}

std::vector<ForumPostings::Json> ForumPostings::topicsOf(const std::string& user) const {
    const std::lock_guard lock(mutex_);
    std::vector<Json> found;
    for (auto each = topics_.rbegin(); each != topics_.rend(); ++each)
        if (each->first == user) found.push_back(each->second);
    return found;
}

std::optional<ForumPostings::Picture> ForumPostings::picture(long tid, std::size_t index) const {
    const std::lock_guard lock(mutex_);
    const auto found = pictures_.find(tid);
    if (found == pictures_.end() || index >= found->second.size()) return std::nullopt;
    return Picture{found->second[index], pictureMimeType(found->second[index])};
}

void ForumPostings::addReply(const std::string& user, Json reply) {
    const std::lock_guard lock(mutex_);
    replies_[user].push_back(std::move(reply));
}

std::vector<ForumPostings::Json> ForumPostings::repliesOf(const std::string& user) const {
    const std::lock_guard lock(mutex_);
    const auto found = replies_.find(user);
    if (found == replies_.end()) return {};
    return {found->second.rbegin(), found->second.rend()};
}

// The caller must hold mutex_, which is not recursive, so no lock is taken here. try_emplace
// stores the samples for an unknown user only: someone who removed all favourites keeps an empty
// list.
std::vector<ForumPostings::Json>& ForumPostings::favouriteEntry(const std::string& user) {
    return favourites_.try_emplace(user, sampleFavourites()).first->second;
}

std::vector<ForumPostings::Json> ForumPostings::favouritesOf(const std::string& user) {
    const std::lock_guard lock(mutex_);
    return favouriteEntry(user);
}

bool ForumPostings::addFavourite(const std::string& user, Json favourite) {
    const std::lock_guard lock(mutex_);
    auto& rows = favouriteEntry(user);
    // Ids are compared as JSON values, so the new row needs its "id" as text: the number 5000
    // would not match the sample's "5000".
    const auto same = [&](const Json& row) { return row["id"] == favourite["id"]; };
    if (std::any_of(rows.begin(), rows.end(), same)) return false;
    rows.insert(rows.begin(), std::move(favourite));
    return true;
}

bool ForumPostings::removeFavourite(const std::string& user, const std::string& tid) {
    const std::lock_guard lock(mutex_);
    auto& rows = favouriteEntry(user);
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const Json& row) { return row["id"] == tid; });
    if (found == rows.end()) return false;
    rows.erase(found);
    return true;
}

bool ForumPostings::isFavourite(const std::string& user, const std::string& tid) {
    const std::lock_guard lock(mutex_);
    const auto& favourites = favouriteEntry(user);
    return std::any_of(favourites.begin(), favourites.end(),
                       [&tid](const Json& favourite) { return favourite.value("id", std::string()) == tid; });
}

}  // namespace site
