/*
 * Builds the overlay that covers a view with a dimmed backdrop, a main text, a sub text and an
 * optional tap action, plus a footer for tables. The public calls pack their arguments into an
 * OverlayContent, from which makeOverlay builds the view tree. The showAlertTextOnViewFrame forms
 * go through putOverlay, which removes an earlier overlay, tags the new one and attaches it. That
 * tag is the only link between showing and hiding, as no overlay is remembered here.
 */
#include "core/Common.h"

#include "core/OverlayTags.h"
#include "core/SharedServices.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/View.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/table/TableView.h"

namespace {

// With margins and sizes all flexible, a view resizes in proportion with its superview, for
// example on rotation.
constexpr ui::AutoresizingMask kOverlayFillMask =
    ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleRightMargin |
    ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleBottomMargin;

const gfx::Color kSubTextBarColor = gfx::Color::rgb255(116, 181, 247);
const gfx::Color kFootTextColor = gfx::Color::rgb255(150, 150, 150);

// Themed uses the label factory from SharedServices and falls back to a plain label when none is
// set; Plain ignores the factory; None leaves the label out and moves the sub text up.
enum class MainLabel { None, Themed, Plain };

struct OverlayContent {
    double bgAlpha = 0;
    std::optional<std::string> mainText;
    std::optional<std::string> subText;
    MainLabel mainLabel = MainLabel::Themed;
    bool subTextBgClean = false;
    Common::TapEvent tapEvent;
    // Held weakly so that an overlay doesn't keep the target of its tap alive.
    std::weak_ptr<const void> tapTarget;
};

void styleCentredBold(ui::Label& label, const std::string& text, double size) {
    label.setText(text);
    label.setBackgroundColor(gfx::Color::clear());
    label.setFont(gfx::Font::boldSystemFont(size));
    label.setTextAlignment(gfx::TextAlignment::Center);
    label.setAutoresizingMask(kOverlayFillMask);
}

// The overlay's content over `frame`: backdrop, main text, sub text and the tap (steps shared
// by every form of the empty/error overlay).
std::shared_ptr<ui::View> makeOverlay(const gfx::Rect& frame, const OverlayContent& content) {
    auto overlay = ui::View::create(frame);
    overlay->setBackgroundColor(gfx::Color::clear());
    overlay->setAutoresizingMask(kOverlayFillMask);
    const double w = overlay->frame().width();
    const double h = overlay->frame().height();

    // The backdrop is a view of its own because alpha also applies to subviews: set on the
    // overlay, it would fade the texts as well.
    auto backdrop = ui::View::create(overlay->bounds());
    backdrop->setBackgroundColor(gfx::Color::black());
    backdrop->setAlpha(content.bgAlpha);
    backdrop->setAutoresizingMask(kOverlayFillMask);
    overlay->addSubview(backdrop);

    // Stays 0 without a main label, which puts the sub text at y 50. With one and a height of 480,
    // the main label starts at 240 - 70 = 170 and the sub text at 170 + 50 = 220, right below it.
    double mainTop = 0;
    if (content.mainLabel != MainLabel::None) {
        const gfx::Rect mainFrame{0, h / 2 - 70, w, 50};
        const auto& themedLabel = SharedServices::shared().themedLabel;
        const bool themed = content.mainLabel == MainLabel::Themed && themedLabel;
        const auto label = themed ? themedLabel(mainFrame) : ui::Label::create(mainFrame);
        // A missing text still yields a blank label when the content asks for one, so the sub text
        // keeps its lower position.
        styleCentredBold(*label, content.mainText.value_or(""), 20);
        overlay->addSubview(label);
        mainTop = mainFrame.y();
    }
    if (content.subText) {
        auto sub = ui::Label::create({20, mainTop + 50, w - 40, 40});
        styleCentredBold(*sub, *content.subText, 20);
        // Has to follow styleCentredBold, which resets the background to clear: the clean form
        // relies on that, and the other paints its bar over it.
        if (content.subTextBgClean) {
            sub->setTextColor(gfx::Color::darkText());
        } else {
            sub->setBackgroundColor(kSubTextBarColor);
            sub->setTextColor(gfx::Color::white());
        }
        overlay->addSubview(sub);
    }
    if (content.tapEvent) {
        // The handler runs long after this call, so it takes its own copy of the action instead of
        // referring to the content.
        auto action = content.tapEvent;
        overlay->addGestureRecognizer(
            ui::TapGestureRecognizer::create(content.tapTarget, [action](ui::GestureRecognizer&) { action(); }));
    }
    return overlay;
}

void putOverlay(const std::shared_ptr<ui::View>& view, const gfx::Rect& frame, OverlayContent content) {
    if (!view) return;
    // Clearing the old overlay first keeps repeated calls from stacking overlays. It has to happen
    // before the new one is attached, since both carry the same tag.
    Common::hideAlertTextOnView(view);
    // Without a main text no label is made at all, whatever kind was asked for.
    content.mainLabel = content.mainText ? content.mainLabel : MainLabel::None;
    auto overlay = makeOverlay(frame, content);
    overlay->setTag(kAlertTextOverlayTag);
    view->addSubview(overlay);
    view->bringSubviewToFront(overlay);
}

}  // namespace

void Common::showAlertTextOnViewFrame(const std::shared_ptr<ui::View>& view, double bgAlpha,
                                      const std::optional<std::string>& showAlertText,
                                      const std::optional<std::string>& subText, TapEvent tapEvent,
                                      std::weak_ptr<const void> tapTarget) {
    // Needed here although putOverlay checks too, because the bounds are read before that call.
    if (!view) return;
    putOverlay(view, view->bounds(),
               {bgAlpha, showAlertText, subText, MainLabel::Themed, false, std::move(tapEvent), std::move(tapTarget)});
}

void Common::showAlertTextOnViewFrame(const std::shared_ptr<ui::View>& view, double bgAlpha,
                                      const std::optional<std::string>& showAlertText,
                                      const std::optional<std::string>& subText, TapEvent tapEvent,
                                      std::weak_ptr<const void> tapTarget, const gfx::Rect& frame) {
    // Differs from the form without a frame in two ways: the caller chooses the area, and the main
    // label is always a plain one.
    putOverlay(view, frame,
               {bgAlpha, showAlertText, subText, MainLabel::Plain, false, std::move(tapEvent), std::move(tapTarget)});
}

std::shared_ptr<ui::View> Common::showAlertTextUsingBackgroundOnViewFrame(
    const std::shared_ptr<ui::View>& view, double bgAlpha, const std::optional<std::string>& showAlertText,
    const std::optional<std::string>& subText, bool sunTextBgClean, TapEvent tapEvent,
    std::weak_ptr<const void> tapTarget) {
    if (!view) return nullptr;
    // The overlay is returned without a tag and without being attached. The caller has to add and
    // remove it, as hideAlertTextOnView looks for the tag. The label kind stays Themed even when
    // there is no main text.
    return makeOverlay(view->bounds(), {bgAlpha, showAlertText, subText, MainLabel::Themed, sunTextBgClean,
                                        std::move(tapEvent), std::move(tapTarget)});
}

// Does nothing when the view is null or has no tagged overlay, so it can be called at any time.
void Common::hideAlertTextOnView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    if (const auto overlay = view->viewWithTag(kAlertTextOverlayTag)) overlay->removeFromSuperview();
}

std::shared_ptr<ui::View> Common::showFootViewOnTableV(const ui::TableView& tableView,
                                                       const std::string& showAlertText, double footHeight) {
    auto foot = ui::View::create(tableView.bounds());
    foot->setBackgroundColor(gfx::Color::clear());
    foot->setAutoresizingMask(kOverlayFillMask);
    const gfx::Rect frame = foot->frame();
    // The label sits footHeight above the lower edge: in a table 600 high with a footHeight of 40,
    // it starts at 560. The view is returned unattached for the caller to place.
    auto label = ui::Label::create({0, frame.height() - footHeight, frame.width(), 16});
    styleCentredBold(*label, showAlertText, 16);
    label->setTextColor(kFootTextColor);
    foot->addSubview(label);
    return foot;
}
