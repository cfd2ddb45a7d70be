/*
 * Builds the error banner in one pass: the factory creates the icon, the text and the close
 * button, works out the height the text needs, and then lays the parts out with constraints. The
 * height is only stored in minHeight; nothing here applies it to the view. Layout has to come
 * last, because it adds all three parts as subviews and ties them to each other.
 */
#include "ui/QVErrorStateView.h"

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/LayoutConstraint.h"

std::shared_ptr<QVErrorStateView> QVErrorStateView::initErrorWithTitle(const std::string& title,
                                                                       const std::string& message) {
    auto view = make<QVErrorStateView>();
    // The banner gets no constraints from its frame, so whoever adds it to a parent must position
    // it with constraints.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    view->setBackgroundColor(gfx::Color::rgb255(238, 90, 104));

    view->noNetworkAlertImageView = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("NetworkError"));

    gfx::AttributedString text;
    const gfx::Color white = gfx::Color::rgba(1, 1, 1);
    // The two strings are joined as they are, so any space or line break between them has to be
    // part of one of them.
    text.append(title, gfx::TextAttributes{.font = gfx::Font::boldSystemFont(18), .color = white});
    text.append(message, gfx::TextAttributes{.font = gfx::Font::systemFont(16), .color = white});
    view->errorMessageLabel = ui::Label::create();
    view->errorMessageLabel->setAttributedText(text);
    view->errorMessageLabel->setNumberOfLines(0);
    view->errorMessageLabel->setTextColor(white);

    // The text's width is the screen's, less 78 points and the image's own width: a 375-point
    // screen and a 40-point image leave 257. The 46 added to the measured height is the 34 above
    // and the 12 below the label in the vertical constraints, so the two must change together.
    const double iconWidth = view->noNetworkAlertImageView->image().size().width;
    const double width = ui::Screen::mainScreen().bounds().size.width - 38 - iconWidth - 40;
    view->minHeight = gfx::TextMeasurer::current()->measure(text, gfx::Font::systemFont(16), width).size.height + 46;

    view->errorViewCloseButton = ui::Button::create(ui::ButtonType::Custom);
    view->errorViewCloseButton->setImage(gfx::ImageLibrary::shared().imageNamed("NetworkError_Close"),
                                         ui::ControlStates::Normal);
    view->setupErrorStateViewConstraints();
    return view;
}

void QVErrorStateView::setupErrorStateViewConstraints() {
    using ui::LayoutAttribute;
    using ui::LayoutConstraint;
    // The keys must match the bracketed names in the format strings below.
    const std::map<std::string, std::shared_ptr<ui::View>> views = {
        {"_noNetworkAlertImageView", noNetworkAlertImageView},
        {"_errorMessageLabel", errorMessageLabel},
        {"_errorViewCloseButton", errorViewCloseButton}};
    for (const auto& [name, sub] : views) {
        sub->setTranslatesAutoresizingMaskIntoConstraints(false);
        // Each part must be in the banner before the constraints are activated, since those refer
        // to the banner's edges and to sibling views.
        addSubview(sub);
    }
    // Icon and button have fixed widths, so the label takes up whatever width is left.
    auto constraints = LayoutConstraint::constraintsWithVisualFormat(
        "H:|-12-[_noNetworkAlertImageView(==40)]-18-[_errorMessageLabel]-[_errorViewCloseButton(==41)]|", 0, {},
        views);
    const auto vertical =
        LayoutConstraint::constraintsWithVisualFormat("V:|-34-[_errorMessageLabel]-12-|", 0, {}, views);
    constraints.insert(constraints.end(), vertical.begin(), vertical.end());
    const std::vector<std::shared_ptr<ui::View>> squares = {noNetworkAlertImageView, errorViewCloseButton};
    for (const auto& item : squares) {
        constraints.push_back(LayoutConstraint::constraintWithItem(item, LayoutAttribute::CenterY,
                                                                   ui::LayoutRelation::Equal, errorMessageLabel,
                                                                   LayoutAttribute::CenterY, 1, 0));
        // Height is tied to the item's own width, making the icon 40 by 40 and the button 41 by
        // 41.
        constraints.push_back(LayoutConstraint::constraintWithItem(item, LayoutAttribute::Height,
                                                                   ui::LayoutRelation::Equal, item,
                                                                   LayoutAttribute::Width, 1, 0));
    }
    LayoutConstraint::activateConstraints(constraints);
}

// Hides the three parts only; the banner keeps its red background and its constraints.
void QVErrorStateView::hideNoNetworkContent(bool hidden) {
    noNetworkAlertImageView->setHidden(hidden);
    errorMessageLabel->setHidden(hidden);
    errorViewCloseButton->setHidden(hidden);
}
