#pragma once

#include "platform/ui/core/View.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// A red banner for a network error: icon, bold title followed by the message, close button
// (its action is the owner's).
class QVErrorStateView : public ui::View {
public:
    static std::shared_ptr<QVErrorStateView> initErrorWithTitle(const std::string& title, const std::string& message);

    void setupErrorStateViewConstraints();
    void hideNoNetworkContent(bool hidden);

    std::shared_ptr<ui::Button> errorViewCloseButton;
    double minHeight = 0;
    std::shared_ptr<ui::ImageView> noNetworkAlertImageView;
    std::shared_ptr<ui::Label> errorMessageLabel;

protected:
    friend class ui::View;
    QVErrorStateView() = default;
};
