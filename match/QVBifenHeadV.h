#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
}
class QVLabel;

// The plain score head of a match page, 60 points high: one title line, or the home team, the
// score over the state and the visiting team; on text-live pages a "视频直播" button.
class QVBifenHeadV : public ui::View {
public:
    static std::shared_ptr<QVBifenHeadV> create(const gfx::Rect& frame = {});
    std::string className() const override { return "QVBifenHeadV"; }

    // YES builds the one-line form, NO the two-team form; each at most once.
    void creatHeadTitleViewIsOneLabelType(bool oneLabel);
    bool havingHeadSingleTitleView() const { return headLabel != nullptr; }
    bool havingHeadMutableTitleView() const { return leftLabel != nullptr; }
    void setHeadTitleWithLeftText(const std::optional<std::string>& left, const std::optional<std::string>& right,
                                  const std::optional<std::string>& mid, const std::optional<std::string>& state);
    void setHeadTitleWithText(const std::optional<std::string>& text);
    void createMidBtn();
    void setLiveTextChannel(std::function<void()> block) { LiveTextChannel = std::move(block); }
    void channelEvent();

    std::shared_ptr<QVLabel> headLabel, leftLabel, rightLabel, midLabel, midSubLabel;
    std::shared_ptr<ui::Button> midChannelBtn;
    std::function<void()> LiveTextChannel;

protected:
    friend class ui::View;
    QVBifenHeadV() = default;
};
