#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace site {

// What the signed-in users post on the forum during the site's run: their topics (with the
// pictures sent), their replies and the topics they keep as favourites. Shared by the board
// list, which shows the new topics first, and the user's own lists. Thread-safe.
class ForumPostings {
public:
    using Json = nlohmann::ordered_json;

    struct Picture {
        std::string bytes;
        std::string mimeType;
    };

    // Stores the topic (a topic row as the forum answers it) and its pictures, listed in its
    // "img_list" as `pictureBase` + "small/<tid>-<n>"; answers its tid.
    long addTopic(const std::string& user, long fid, Json topic, std::vector<std::string> pictures,
                  const std::string& pictureBase);
    // The posted topics of a board, newest first.
    std::vector<Json> topicsOfBoard(long fid) const;
    // The topics a user posted, newest first.
    std::vector<Json> topicsOf(const std::string& user) const;
    std::optional<Picture> picture(long tid, std::size_t index) const;

    // A reply the user posted (a row of "/user/user_post").
    void addReply(const std::string& user, Json reply);
    std::vector<Json> repliesOf(const std::string& user) const;

    // The user's favourite topics (rows of "/favorite/list"), newest first; the sample ones at
    // the start until the user changes them.
    std::vector<Json> favouritesOf(const std::string& user);
    // False when the topic was already a favourite (add) or was none (remove).
    bool addFavourite(const std::string& user, Json favourite);
    bool removeFavourite(const std::string& user, const std::string& tid);
    bool isFavourite(const std::string& user, const std::string& tid);

private:
    std::vector<Json>& favouriteEntry(const std::string& user);

    mutable std::mutex mutex_;
    long nextTid_ = 6001;
    std::vector<std::pair<std::string, Json>> topics_;  // (user, topic), oldest first
    std::map<long, std::vector<std::string>> pictures_;
    std::map<std::string, std::vector<Json>> replies_;  // oldest first
    std::map<std::string, std::vector<Json>> favourites_;
};

}  // namespace site
