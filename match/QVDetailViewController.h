#pragma once

#include "ui/BaseViewController.h"

#include <optional>
#include <string>

// The inside page of a live match, a video or a news item.
class QVDetailViewController : public BaseViewController {
public:
    enum Kind : long { kLive = 0, kVideo = 1, kNews = 2, kOther = 3 };

    // The item link (host-less for the service's own pages). The page keeps it as its file
    // name and derives its kind from the link; the type is not used for that.
    void setNeiyeLinkURL(const std::string& link, long type);
    void setMatchID(const std::string& matchID) { matchID_ = matchID; }
    // The comment the page opens scrolled to once its comments have loaded.
    void setFloor(long floor, long showId);

    const std::string& fileName() const { return fileName_; }
    long kind() const { return kind_; }
    const std::optional<std::string>& matchID() const { return matchID_; }
    long floor() const { return floor_; }
    long showId() const { return showId_; }

    // The kind of an item link.
    static long kindOfLink(const std::string& link);

protected:
    QVDetailViewController() = default;
    friend class ui::ViewController;

private:
    std::string fileName_;
    long kind_ = kOther;
    std::optional<std::string> matchID_;
    long floor_ = 0;
    long showId_ = 0;
};
