#pragma once

#include "platform/graphics/AttributedString.h"

#include <cstdint>
#include <optional>
#include <string>

struct QVComment;
struct QVTalk;

// One row of a user's comment pages, with its texts ready to show: built from a comment of the
// recent or hot list or from a reply notice. Texts are kept as the server sent them.
struct QVUserTalkModel {
    std::string userName;
    std::string date;
    gfx::AttributedString content;
    std::optional<std::string> source;  // the author's client, when known
    std::optional<std::string> praiseNum;
    std::optional<std::string> disgustNum;
    std::optional<std::string> reply;  // the quoted comment of a reply notice
    std::string fileName;              // the item key a tap opens
    std::int64_t floor = 0;
    std::int64_t showId = 0;          // the comment the opened page scrolls to
    std::optional<std::string> info;  // a reply notice's note

    static QVUserTalkModel modelWithComment(const QVComment& comment);
    static QVUserTalkModel modelWithTalk(const QVTalk& talk);
};
