#pragma once

#include "platform/ui/core/View.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// The live head of a match page: both teams with their logos, the score or state in the middle
// and a subtitle, plus the title of the live-signal button. Main thread.
class QVHeadNBALiveView : public ui::View {
public:
    static std::shared_ptr<QVHeadNBALiveView> create(const gfx::Rect& frame = {});
    std::string className() const override { return "QVHeadNBALiveView"; }

    void updateContentWithLeftIcon(const std::string& leftIcon, const std::string& rightIcon,
                                   const std::string& leftName, const std::string& rightName,
                                   const std::string& midScore, const std::string& subTitle);
    void updateHostScore(const std::string& hostScore, const std::string& visitScore, const std::string& subTitle);
    void updateMidMatchStatusWithStr(const std::string& status);
    void updateMidMatchStatusWithStr(const std::string& status, const std::string& homeName,
                                     const std::string& visitName);
    void setHeadChannelBtnTitle(const std::string& title) { headChannelBtnTitle = title; }

    std::string leftIcon, rightIcon, leftName, rightName, midScore, subTitle, midStatus;
    std::string headChannelBtnTitle;

protected:
    friend class ui::View;
    QVHeadNBALiveView() = default;

private:
    void showTexts();
    std::shared_ptr<ui::Label> leftLabel_, midLabel_, rightLabel_;
};
