#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Label;
}

// The client's own alert: a white panel over a dimmed screen that grows in with a short scale
// animation. One or two buttons sit side by side, three or more are stacked; the handler gets
// the 1-based number of the tapped button. Only one such alert is on screen at a time: it is
// found in the key window by its view tag.
class KRTAlertView : public ui::View {
public:
    using ActionHandle = std::function<void(long buttonNumber)>;
    static constexpr long kAlertTag = 12345;
    static constexpr double kPanelWidth = 230;
    static constexpr double kButtonHeight = 33;
    static constexpr double kRemoveDelay = 0.13;
    static constexpr double kScaleDuration = 0.15;
    static constexpr const char* kDefaultCancelTitle = "取消";

    // Builds the titles (the first other title when given, then each further title that is a
    // text, stopping at the first null; the cancel title, "取消" when none, always last) and
    // shows the alert. Returns it.
    static std::shared_ptr<KRTAlertView> showAlertWithTitle(const std::string& title, const std::string& message,
                                                            const std::optional<std::string>& cancelButtonTitle,
                                                            ActionHandle actionHandle,
                                                            const std::optional<std::string>& otherButtonTitle,
                                                            const std::vector<fnd::Json>& moreButtonTitles = {});
    // A full-screen alert holding the given button titles in display order (not yet shown).
    static std::shared_ptr<KRTAlertView> create(std::string title, std::string message, ActionHandle actionHandle,
                                                std::vector<std::string> otherButtonTitles);

    void showAlertView();
    void removeAlertView();
    // The action of every button: `tag` is the button's number.
    void btnAction(long tag);
    void layoutSubviews() override;
    std::string className() const override { return "KRTAlertView"; }

    std::string title;
    std::string message;
    std::vector<std::string> otherButtons;
    std::shared_ptr<ui::View> backgroundView;
    std::shared_ptr<ui::View> mainView;
    std::shared_ptr<ui::View> titleLine;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblMessage;
    ActionHandle actionHanle;

    // The separator lines of the button rows (rebuilt by every layout).
    const std::vector<std::shared_ptr<ui::View>>& buttonLines() const { return buttonLines_; }

protected:
    KRTAlertView() = default;
    friend class ui::View;
    virtual void initWithTitle(std::string title, std::string message, ActionHandle actionHandle,
                               std::vector<std::string> otherButtonTitles);

private:
    void createAlertView();
    std::shared_ptr<ui::View> addLine(const gfx::Rect& frame);
    std::vector<std::shared_ptr<ui::View>> buttonLines_;
};
