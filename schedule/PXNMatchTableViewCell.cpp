/*
 * Shows one match as a table row: date on the left, a state button on the right, and two team
 * columns around a title with keywords below. setLinkInfo merges live data into the entry, fills
 * the labels and picks the column widths and logo heights. contentHeightFor and layoutSubviews
 * then read those sizes, so they must be set before the row is measured or laid out. Cells are
 * reused, so each branch of setLinkInfo also undoes what the other one may have left. A tap on the
 * button goes out through the stored callback, but only while the match has not begun.
 */
#include "schedule/PXNMatchTableViewCell.h"

#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/MatchLinkInfo.h"
#include "ui/QVLabel.h"

#include <algorithm>
#include <cmath>

namespace {

// Width of both the date column on the left edge and the state button on the right.
constexpr double kPxnSideWidth = 40;
constexpr double kPxnGap = 5;
constexpr double kPxnMinimumHeight = 70;
constexpr double kPxnVerticalMargin = 8;

std::shared_ptr<QVLabel> pxnRowLabel(double fontSize, int lines) {
    auto label = QVLabel::create();
    label->setFont(gfx::Font::systemFont(fontSize));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(lines);
    return label;
}

// The live big score wins over the aggregate: name A with 3 and 5 gives "A(3)", with only the 5 it
// gives "A(5)", and with neither it stays "A".
std::string pxnNameWithScore(const std::string& name, const std::string& liveBig, const std::string& total) {
    if (!liveBig.empty()) return name + "(" + liveBig + ")";
    if (!total.empty()) return name + "(" + total + ")";
    return name;
}

// Hidden or empty labels and columns without width count as 0, which lets callers leave out the
// gap too. Rounding up, say 16.7 to 17, keeps the last line from being cut; 2000 is just a
// generous height limit.
double pxnFittedHeight(const ui::Label& label, double width) {
    if (label.isHidden() || label.text().empty() || width <= 0) return 0;
    return std::ceil(label.sizeThatFits({width, 2000}).height);
}

}  // namespace

std::shared_ptr<PXNMatchTableViewCell> PXNMatchTableViewCell::create(const std::string& reuseIdentifier) {
    return QVTableViewCell::create<PXNMatchTableViewCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

void PXNMatchTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    // Creates stateButton, so it has to run before the title settings below.
    buildOutlets();
    // As loaded: the state button's title takes any number of lines, centred.
    stateButton->titleLabel()->setNumberOfLines(0);
    stateButton->titleLabel()->setTextAlignment(gfx::TextAlignment::Center);
}

void PXNMatchTableViewCell::buildOutlets() {
    hostImageView = ui::ImageView::create();
    visitImageView = ui::ImageView::create();
    hostImageView->setClipsToBounds(true);
    visitImageView->setClipsToBounds(true);
    titleLabel = pxnRowLabel(14, 0);
    keywordLabel = ui::Label::create();
    keywordLabel->setFont(gfx::Font::systemFont(11));
    keywordLabel->setTextAlignment(gfx::TextAlignment::Center);
    keywordLabel->setNumberOfLines(0);
    keywordLabel->setTextColor(gfx::Color::lightGray());
    hostNameLabel = pxnRowLabel(14, 0);
    visitNameLabel = pxnRowLabel(14, 0);
    centerHomeLabel = pxnRowLabel(14, 0);
    centerVisitLabel = pxnRowLabel(14, 0);
    dateLabel = pxnRowLabel(13, 1);
    dateLabel->setAdjustsFontSizeToFitWidth(true);
    stateButton = ui::Button::create();
    stateButton->titleLabel()->setFont(gfx::Font::systemFont(12));
    stateButton->setTitleColor(gfx::Color::lightGray(), ui::ControlStates::Normal);
    // The cell owns the button and the button keeps the closure, so a weak pointer avoids a cycle.
    // shared_from_this needs a shared owner, which is why this runs during initWithStyle and not
    // in the constructor.
    const std::weak_ptr<PXNMatchTableViewCell> weakSelf =
        std::static_pointer_cast<PXNMatchTableViewCell>(shared_from_this());
    stateButton->addTarget(weak_from_this(), [weakSelf] {
        if (const auto self = weakSelf.lock()) self->actionButtonPressed();
    }, ui::ControlEvent::TouchUpInside);
    const auto& content = contentView();
    // The spelled-out element type converts the different view pointers to one base type, which a
    // plain braced list could not deduce.
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             hostImageView, visitImageView, titleLabel, keywordLabel, hostNameLabel, visitNameLabel, centerHomeLabel,
             centerVisitLabel, dateLabel, stateButton}) {
        content->addSubview(view);
    }
}

void PXNMatchTableViewCell::setLinkInfo(const std::shared_ptr<MatchLinkInfo>& linkInfo) {
    linkInfo_ = linkInfo;
    // A null entry only clears the stored one; the texts and sizes of the former match stay on the
    // row.
    if (!linkInfo) return;
    const auto live = KRTScoreActivityHelper::sharedActivity().checkoutMatchFromId(linkInfo->matchIdValue());
    // Writes into the caller's shared object, not a copy, and must precede the reads below so that
    // they see the live values.
    if (live) linkInfo->updateFromEntity(*live);
    dateLabel->setText(linkInfo->infoTime);
    keywordLabel->setText(linkInfo->infoKeywords);
    // The big score exists only in the live entry; without one the name falls back to the
    // aggregate score.
    hostNameLabel->setText(
        pxnNameWithScore(linkInfo->homeTeam(), live ? live->big_score_1 : std::string(), linkInfo->total_score_h));
    visitNameLabel->setText(
        pxnNameWithScore(linkInfo->visitTeam(), live ? live->big_score_2 : std::string(), linkInfo->total_score_v));

    auto& library = gfx::ImageLibrary::shared();
    const bool important = linkInfo->infoIsImprotantMatch;
    // Visibility also steers the measuring: hidden labels have height 0, so either the names or
    // the centre labels take up room, never both.
    hostNameLabel->setHidden(!important);
    visitNameLabel->setHidden(!important);
    centerHomeLabel->setHidden(important);
    centerVisitLabel->setHidden(important);
    if (important) {
        const auto& config = AppConfig::sharedManager();
        const std::string host = config.iconDomainByLabels(linkInfo->infoType);
        const std::string type = config.iconTypeByLabels(linkInfo->infoType);
        // The address is domain, logo path, dot and type, so logo "a/b" with type "png" ends in
        // "a/b.png". The named image is the placeholder.
        imageWithUrlStr(hostImageView, host + linkInfo->homeLogoURL + "." + type, library.imageNamed("default_home"));
        imageWithUrlStr(visitImageView, host + linkInfo->visitLogoURL + "." + type, library.imageNamed("default_visit"));
        centerHomeLabel->setText("");
        centerVisitLabel->setText("");
    } else {
        centerHomeLabel->setText(linkInfo->homeTeam());
        centerVisitLabel->setText(linkInfo->visitTeam());
        // Removes logos that a reused cell may still hold from an important match.
        hostImageView->setImage(gfx::Image());
        visitImageView->setImage(gfx::Image());
    }

    const bool begun = linkInfo->isBeginTheLive();
    // The score replaces the title only for a begun match with both sides named and scored, while
    // the settings show scores.
    const bool showScore = begun && !linkInfo->homeTeam().empty() && !linkInfo->visitTeam().empty() &&
                           !linkInfo->home_score().empty() && !linkInfo->visit_score().empty() &&
                           SettingValues::shared().bifeng == 0;
    if (showScore) {
        titleLabel->setText(linkInfo->home_score() + " - " + linkInfo->visit_score());
        // Lines and font are set in both branches, because a reused cell may come from the other
        // one.
        titleLabel->setNumberOfLines(1);
        titleLabel->setFont(gfx::Font::boldSystemFont(20));
    } else {
        titleLabel->setText(linkInfo->show_title());
        titleLabel->setNumberOfLines(0);
        titleLabel->setFont(gfx::Font::systemFont(14));
    }

    if (begun) {
        // Both button states are cleared, since a reused button may still be selected and would
        // otherwise show its clock.
        stateButton->setImage(gfx::Image(), ui::ControlStates::Normal);
        stateButton->setImage(gfx::Image(), ui::ControlStates::Selected);
        stateButton->setTitle(linkInfo->period_cn.empty() ? std::string("进行中") : linkInfo->period_cn,
                              ui::ControlStates::Normal);
        isShowAlert = false;
    } else {
        stateButton->setImage(library.imageNamed("clock"), ui::ControlStates::Normal);
        stateButton->setImage(library.imageNamed("clocked"), ui::ControlStates::Selected);
        stateButton->setTitle(std::string(), ui::ControlStates::Normal);
        isShowAlert = true;
    }

    // Also used as the logo's width in layoutSubviews, so 0 removes the logo entirely.
    hostImageViewHeight = important ? 40 : 0;
    visitImageViewHeight = important ? 40 : 0;
    // Tests the texts, not visibility: an ordinary match hides these labels but keeps its 70-point
    // columns, which the centre labels need. The columns collapse only when both texts are empty.
    const bool noNames = hostNameLabel->text().empty() && visitNameLabel->text().empty();
    hostNameWidth = noNames ? 0 : 70;
    visitNameWidth = noNames ? 0 : 70;
    setNeedsLayout();
}

void PXNMatchTableViewCell::updateScoreOfHost(const std::string& host, const std::string& visit) {
    scoreHost = host;
    scoreVisit = visit;
    // Skips the score setting, and keeps the font and line count of the last setLinkInfo. Scores 2
    // and 1 give " 2 - 1 ", until the next setLinkInfo replaces it.
    titleLabel->setText(" " + host + " - " + visit + " ");
}

void PXNMatchTableViewCell::setActionButtonForState(bool selected) { stateButton->setSelected(selected); }

void PXNMatchTableViewCell::actionButtonPressed() {
    // A begun match ignores the tap. Without an entry the tap still goes through.
    if (linkInfo_ && linkInfo_->isBeginTheLive()) return;
    // Flipped before the callback, which therefore sees the new selection.
    stateButton->setSelected(!stateButton->isSelected());
    if (ActionButtonPressedCallbacks) ActionButtonPressedCallbacks(*stateButton, isShowAlert);
}

// Takes the taller of the middle texts and the team columns, plus both margins. At width 320 with
// 70-point columns the middle gets 320 - 80 - 140 = 100. A 17-point title against a logo with a
// 17-point name, 40 + 5 + 17 = 62, gives 62 + 16 = 78.
double PXNMatchTableViewCell::contentHeightFor(double width) const {
    const double middleWidth = width - 2 * kPxnSideWidth - hostNameWidth - visitNameWidth;
    const double title = pxnFittedHeight(*titleLabel, middleWidth);
    const double keywords = pxnFittedHeight(*keywordLabel, middleWidth);
    const double middle = title + (keywords > 0 ? kPxnGap + keywords : 0);
    auto teamBlock = [](double imageHeight, const ui::Label& name, double nameWidth) {
        const double nameHeight = pxnFittedHeight(name, nameWidth);
        return imageHeight + (imageHeight > 0 && nameHeight > 0 ? kPxnGap : 0) + nameHeight;
    };
    const double teams = std::max({teamBlock(hostImageViewHeight, *hostNameLabel, hostNameWidth),
                                   teamBlock(visitImageViewHeight, *visitNameLabel, visitNameWidth),
                                   pxnFittedHeight(*centerHomeLabel, hostNameWidth),
                                   pxnFittedHeight(*centerVisitLabel, visitNameWidth)});
    return std::ceil(std::max(middle, teams) + 2 * kPxnVerticalMargin);
}

gfx::Size PXNMatchTableViewCell::sizeThatFits(gfx::Size size) const {
    // The 78 from such a row is kept, while an ordinary row needing 33 is raised to 70.
    return {size.width, std::max(kPxnMinimumHeight, contentHeightFor(size.width))};
}

void PXNMatchTableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const double width = size.width;
    const double middle = size.height / 2;

    dateLabel->setFrame({0, middle - 10, kPxnSideWidth, 20});
    // Spans the full row height, so the whole right edge takes taps.
    stateButton->setFrame({width - kPxnSideWidth, 0, kPxnSideWidth, size.height});

    // A team column: its logo over its name, the pair centred on the row; the centre label
    // (ordinary matches) centred alone in the same column.
    auto placeTeam = [&](ui::ImageView& image, double imageHeight, ui::Label& name, ui::Label& centre, double x,
                         double columnWidth) {
        const double nameHeight = pxnFittedHeight(name, columnWidth);
        const double block = imageHeight + (imageHeight > 0 && nameHeight > 0 ? kPxnGap : 0) + nameHeight;
        // In a 78-point row the middle is 39, so a 62-point block starts at 8 and its 17-point
        // name at 53, ending at 70.
        const double top = middle - block / 2;
        image.setFrame({x + (columnWidth - imageHeight) / 2, top, imageHeight, imageHeight});
        name.setFrame({x, top + block - nameHeight, columnWidth, nameHeight});
        const double centreHeight = pxnFittedHeight(centre, columnWidth);
        centre.setFrame({x, middle - centreHeight / 2, columnWidth, centreHeight});
    };
    const double hostX = kPxnSideWidth;
    const double visitX = width - kPxnSideWidth - visitNameWidth;
    placeTeam(*hostImageView, hostImageViewHeight, *hostNameLabel, *centerHomeLabel, hostX, hostNameWidth);
    placeTeam(*visitImageView, visitImageViewHeight, *visitNameLabel, *centerVisitLabel, visitX, visitNameWidth);

    const double titleX = hostX + hostNameWidth + kPxnGap;
    // At width 320 the title runs from 115 to 205, 90 wide. On a very narrow row the difference
    // would turn negative; 0 makes both texts measure as empty instead.
    const double titleWidth = std::max(0.0, visitX - kPxnGap - titleX);
    const double titleHeight = pxnFittedHeight(*titleLabel, titleWidth);
    const double keywordHeight = pxnFittedHeight(*keywordLabel, titleWidth);
    const double block = titleHeight + (keywordHeight > 0 ? kPxnGap + keywordHeight : 0);
    const double top = middle - block / 2;
    titleLabel->setFrame({titleX, top, titleWidth, titleHeight});
    // The gap is added even without keywords, which does not show because the label then has no
    // height.
    keywordLabel->setFrame({titleX, top + titleHeight + kPxnGap, titleWidth, keywordHeight});
}
