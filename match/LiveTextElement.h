#pragma once

#include "core/BaseObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class GuessElement;

// One entry of a match's text live, read once from an entry dictionary of a text-live file or
// socket message. Only the cached row height changes afterwards. The entry's texts together
// keep within kTextBytesLimit bytes.
class LiveTextElement : public BaseObject {
public:
    static constexpr std::size_t kTextBytesLimit = 8 * 1024;

    // How the row shows the entry.
    enum ShowType : int {
        kShowPlainText = 0,
        kShowPictureLink = 1,
        kShowTextLink = 2,
        kShowGuessPointer = 3,
        kShowGuessQuestion = 4,
        kShowEmpty = 5,
    };

    void initContentWithDic(const fnd::Json& dic) override;
    // Stores the time stamp and derives the short "HH:mm" form from it.
    void setInfoLive_time(std::optional<std::string> time);
    // Recomputes the show type from the current fields.
    void setCurrentLiveTextShowType();
    // The last building step; entries carry no score-change flag.
    void updateLiveTextWhetherHaveScoreChange() {}

    const std::optional<std::string>& infoLive_time() const { return infoLive_time_; }
    const std::optional<std::string>& infoLive_timeShort() const { return infoLive_timeShort_; }

    std::string infoHome_socre;
    std::optional<std::string> infoImg_url;
    std::int64_t infoLive_ID = 0;
    std::int64_t infoLive_SID = 0;
    std::optional<std::string> pid_text;
    std::int32_t infoLive_pid = 0;
    std::optional<std::string> infoLive_text;
    std::int64_t infoRoom_id = 0;
    std::optional<std::string> infoSn_description;
    std::int64_t infoSn_event_num = 0;
    std::optional<std::string> infoSn_game_clock;
    std::int64_t infoSn_home_score = 0;
    std::int64_t infoSn_if_Pic = 0;
    std::optional<std::string> infoSn_last_name;
    std::optional<std::string> infoSn_locationx;
    std::optional<std::string> infoSn_locationy;
    std::int64_t infoSn_msg_type = 0;
    std::int64_t infoSn_period = 0;
    std::int64_t infoSn_person_id = 0;
    std::int64_t infoSn_team_id = 0;
    std::optional<std::string> infoSn_team_name;
    std::int64_t infoSn_visitor_score = 0;
    std::int64_t infoSn_wall_clock_as_int = 0;
    std::optional<std::string> infoText_color;
    std::optional<std::string> infoText_url;
    std::optional<std::string> infoUser_chn;
    std::int64_t infoUser_id = 0;
    std::string infoVisit_score;
    std::optional<std::string> infoGuess_text;
    std::int64_t infoGuess_id = 0;
    std::optional<std::string> infoGuess_data;
    // The guess question of infoGuess_data; none when it holds no dictionary.
    std::shared_ptr<GuessElement> infoGuessItem;
    int infoShowType = kShowPlainText;
    // The row's height, computed by the row on first use; 0 until then.
    float infoCellHeight = 0;
    void setInfoCellHeight(float height) { infoCellHeight = height; }
    std::int64_t infoScore_status = 0;
    std::optional<std::string> live_ptime;
    // 1 opens the picture in the system browser, anything else in the photo viewer.
    std::int64_t img_mode = 0;

private:
    void readGuessData(std::optional<std::string> text);

    std::optional<std::string> infoLive_time_;
    std::optional<std::string> infoLive_timeShort_;
};

using LiveTextElementList = std::vector<std::shared_ptr<LiveTextElement>>;
