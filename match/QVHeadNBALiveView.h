#pragma once

#include "platform/ui/core/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
}  // namespace ui
class BtnCustom;
class QVLabel;

// Told which team logo of the head was tapped.
class QVHeadNBALiveDelegate {
public:
    virtual ~QVHeadNBALiveDelegate() = default;
    virtual void leftIconTapped(ui::GestureRecognizer& tap) = 0;
    virtual void rightIconTapped(ui::GestureRecognizer& tap) = 0;
};

// The live head above a match's text live: both teams' logos and names, the score with a status
// line, and a bar with each side's support button and count, the red-on-blue share of support
// and the "视频直播" channel button. 110 points high while the match runs (a 60-point top and a
// 50-point bar), 70 once it is over. It shows what it is told and reports taps; its owner fetches
// the data and counts the votes. Main thread.
class QVHeadNBALiveView : public ui::View {
public:
    static constexpr double kRunningHeight = 110;
    static constexpr double kOverHeight = 70;

    static std::shared_ptr<QVHeadNBALiveView> create(const gfx::Rect& frame = {});
    std::string className() const override { return "QVHeadNBALiveView"; }

    // Builds all parts for the current width; called once by the owner after creation.
    void creatContentView();

    void updateContentWithLeftIcon(const std::optional<std::string>& leftIcon, const std::optional<std::string>& rightIcon,
                                   const std::string& leftName, const std::string& rightName,
                                   const std::string& midScore, const std::string& subTitle);
    // Scores written as " H - V " unless either is missing or empty, or the match is over and the
    // user chose not to see scores.
    void updateHostScore(const std::optional<std::string>& hostScore, const std::optional<std::string>& visitScore,
                         const std::string& subTitle);
    void updateMidMatchStatusWithStr(const std::optional<std::string>& status);
    void updateMidMatchStatusWithStr(const std::optional<std::string>& status, const std::optional<std::string>& homeName,
                                     const std::optional<std::string>& visitName);
    void updateaLeftTopNum(const std::string& leftCount, const std::string& rightCount);
    void addTopCountIsHost(bool home);
    // Takes back a vote that did not reach the vote host.
    void subtractTopCountIsHost(bool home);
    void matchIsOver();
    std::string midSubOfContent() const;
    void setHeadChannelBtnTitle(const std::string& title);

    // The home side's share of support that the strip shows in red (0 to 1).
    static double supportShare(const std::string& leftCount, const std::string& rightCount);

    std::weak_ptr<QVHeadNBALiveDelegate> delegate;
    // A support button was tapped: YES for the home side, and the button.
    std::function<void(bool home, const std::shared_ptr<ui::Button>& button)> LiveTextTop;
    std::function<void()> LiveTextChannel;
    void setLiveTextTop(std::function<void(bool, const std::shared_ptr<ui::Button>&)> block) { LiveTextTop = std::move(block); }
    void setLiveTextChannel(std::function<void()> block) { LiveTextChannel = std::move(block); }
    std::int64_t liveTextCode = 0;
    std::string liveTextMatchID;

    // The parts, built by creatContentView.
    std::shared_ptr<ui::ImageView> leftIconImageV, rightIconImageV;
    std::shared_ptr<QVLabel> leftTeamName, rightTeamName, midContent, midSubContent;
    std::shared_ptr<BtnCustom> leftTopBtn, rightTopBtn;
    std::shared_ptr<ui::View> bottomV;
    std::shared_ptr<ui::Button> midChannelBtn;
    std::shared_ptr<ui::View> progressView;
    bool isHideScore = false;

protected:
    friend class ui::View;
    QVHeadNBALiveView() = default;

private:
    void changeTopCount(bool home, int delta);
    std::shared_ptr<ui::View> topView_, supportStrip_;
};
