#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QVLabel;
namespace gfx {
class Font;
}
namespace ui {
class Button;
}

// The plain score strip at the top of a match page: either one line of text (a match without
// sides) or the two sides with the score and the match state between them, and on text-live
// pages a "视频直播" button under the line. Both forms may exist at once; each text setter
// empties the labels of the other form.
class QVBifenHeadV : public ui::View {
public:
    static std::shared_ptr<QVBifenHeadV> create(const gfx::Rect& frame = {}) { return make<QVBifenHeadV>(frame); }
    std::string className() const override { return "QVBifenHeadV"; }

    // Yes builds the one-line form, no the two-team form; each at most once.
    void creatHeadTitleViewIsOneLabelType(bool oneLabel);
    bool havingHeadSingleTitleView() const { return headLabel != nullptr; }
    bool havingHeadMutableTitleView() const { return midLabel != nullptr; }
    // A missing text shows as the empty text.
    void setHeadTitleWithLeftText(const std::optional<std::string>& left, const std::optional<std::string>& right,
                                  const std::optional<std::string>& mid, const std::optional<std::string>& state);
    void setHeadTitleWithText(const std::string& text);
    // Moves the line up and adds the video button under it (shown only when the configuration
    // offers video).
    void createMidBtn();
    void setLiveTextChannel(std::function<void()> block) { LiveTextChannel = std::move(block); }
    void channelEvent();

    std::shared_ptr<QVLabel> headLabel;
    std::shared_ptr<QVLabel> leftLabel;
    std::shared_ptr<QVLabel> rightLabel;
    std::shared_ptr<QVLabel> midLabel;
    std::shared_ptr<QVLabel> midSubLabel;
    std::shared_ptr<ui::Button> midChannelBtn;
    std::function<void()> LiveTextChannel;

protected:
    friend class ui::View;
    QVBifenHeadV() = default;

private:
    std::shared_ptr<QVLabel> makeHeadLabel(const gfx::Rect& frame, const gfx::Font& font);
};
