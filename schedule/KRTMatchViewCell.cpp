/*
 * Shows one match as a table row whose views are built once and refilled for each match. create()
 * leads through initWithStyle to createUI, which adds the views to the content view; setMatch then
 * fills them and asks for layout, and layoutSubviews places them from the text they hold. The
 * alarm button's selection is separate state: setMatch leaves it alone, so whoever reuses a row
 * must also call setActionButtonForState. A press goes through actionLivePressed, which flips the
 * selection and hands the button to the stored callback.
 */
#include "schedule/KRTMatchViewCell.h"

#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/services/LocalNotifications.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/MatchLinkInfo.h"
#include "ui/QVLabel.h"
#include "ui/Tosat.h"

#include <cmath>

namespace {

constexpr double kMatchIconSide = 40;
constexpr double kMatchDateWidth = 40;
constexpr double kMatchButtonWidth = 40;
constexpr double kMatchBlockGap = 5;

std::shared_ptr<QVLabel> matchRowLabel(double fontSize, int lines) {
    auto label = QVLabel::create();
    label->setFont(gfx::Font::systemFont(fontSize));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(lines);
    return label;
}

std::shared_ptr<ui::ImageView> matchRowIcon() {
    auto icon = ui::ImageView::create();
    icon->setClipsToBounds(true);
    return icon;
}

// "name(score)" when the score is known, else the name.
std::string nameWithScore(const std::string& name, const std::string& liveBig, const std::string& total) {
    // The live score wins over the entry's own total: name "A" with live "2" and total "1" gives
    // "A(2)", and without a live score "A(1)".
    if (!liveBig.empty()) return name + "(" + liveBig + ")";
    if (!total.empty()) return name + "(" + total + ")";
    return name;
}

// Zero for empty text lets the layout give a missing text no space; other heights are rounded up
// so that a fraction cannot cut into the last line. The 2000 only bounds the measurement.
double matchRowFittedHeight(const ui::Label& label, double width) {
    if (label.text().empty()) return 0;
    return std::ceil(label.sizeThatFits({width, 2000}).height);
}

}  // namespace

std::shared_ptr<KRTMatchViewCell> KRTMatchViewCell::create(const std::string& reuseIdentifier) {
    return QVTableViewCell::create<KRTMatchViewCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

void KRTMatchViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    // createUI adds to the content view, so the base class sets itself up first.
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    createUI();
}

void KRTMatchViewCell::createUI() {
    homeIconImageView = matchRowIcon();
    guestIconImageView = matchRowIcon();
    titleLabel = matchRowLabel(14, 0);
    titleLabel->setAdjustsFontSizeToFitWidth(true);
    keywordLabel = ui::Label::create();
    keywordLabel->setFont(gfx::Font::systemFont(11));
    keywordLabel->setTextAlignment(gfx::TextAlignment::Center);
    keywordLabel->setNumberOfLines(0);
    keywordLabel->setTextColor(gfx::Color::lightGray());
    homeTeamNameLabel = matchRowLabel(14, 0);
    guestTeamNameLabel = matchRowLabel(14, 0);
    dateLabel = matchRowLabel(13, 1);
    dateLabel->setAdjustsFontSizeToFitWidth(true);
    liveButton = ui::Button::create();
    liveButton->titleLabel()->setFont(gfx::Font::systemFont(12));
    liveButton->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    liveButton->titleLabel()->setNumberOfLines(0);
    liveButton->setTitleColor(gfx::Color::lightGray(), ui::ControlStates::Normal);
    // The row owns the button and the button keeps this closure, so a strong pointer here would
    // keep the row alive for good. shared_from_this also needs the row to be owned already, which
    // rules out calling createUI from the constructor.
    const std::weak_ptr<KRTMatchViewCell> weakSelf = std::static_pointer_cast<KRTMatchViewCell>(shared_from_this());
    liveButton->addTarget(weak_from_this(), [weakSelf] {
        if (const auto self = weakSelf.lock()) self->actionLivePressed();
    }, ui::ControlEvent::TouchUpInside);
    const auto& content = contentView();
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             homeIconImageView, guestIconImageView, titleLabel, keywordLabel, homeTeamNameLabel, guestTeamNameLabel,
             dateLabel, liveButton}) {
        content->addSubview(view);
    }
}

void KRTMatchViewCell::setMatch(const std::shared_ptr<MatchLinkInfo>& match) {
    match_ = match;
    // With a null match the row keeps the texts and images it had; only match_ changes.
    if (!match) return;
    const auto live = KRTScoreActivityHelper::sharedActivity().checkoutMatchFromId(match->matchIdValue());
    // Comes before any field is read, so the texts below use the refreshed values.
    if (live) match->updateFromEntity(*live);
    dateLabel->setText(match->infoTime);
    keywordLabel->setText(match->infoKeywords);
    homeTeamNameLabel->setText(
        nameWithScore(match->homeTeam(), live ? live->big_score_1 : std::string(), match->total_score_h));
    guestTeamNameLabel->setText(
        nameWithScore(match->visitTeam(), live ? live->big_score_2 : std::string(), match->total_score_v));

    auto& library = gfx::ImageLibrary::shared();
    // Logos are loaded for important matches only; infoType selects both the host in front of the
    // logo path and the file type after the dot.
    if (match->infoIsImprotantMatch) {
        const auto& config = AppConfig::sharedManager();
        const std::string host = config.iconDomainByLabels(match->infoType);
        const std::string type = config.iconTypeByLabels(match->infoType);
        imageWithUrlStr(homeIconImageView, host + match->homeLogoURL + "." + type, library.imageNamed("default_home"));
        imageWithUrlStr(guestIconImageView, host + match->visitLogoURL + "." + type, library.imageNamed("default_visit"));
    } else {
        // A reused row may still hold another match's logos, so they are cleared.
        homeIconImageView->setImage(gfx::Image());
        guestIconImageView->setImage(gfx::Image());
    }

    // Both scores must be present: "2" and "1" give " 2 - 1 ", while "2" alone falls back to the
    // title. Each branch sets line count and font, since a reused row may come from the other one.
    if (!match->home_score().empty() && !match->visit_score().empty()) {
        titleLabel->setText(" " + match->home_score() + " - " + match->visit_score() + " ");
        titleLabel->setNumberOfLines(1);
        titleLabel->setFont(gfx::Font::boldSystemFont(20));
    } else {
        titleLabel->setText(match->show_title());
        titleLabel->setNumberOfLines(0);
        titleLabel->setFont(gfx::Font::systemFont(14));
    }

    if (match->isBeginTheLive()) {
        // Each branch also clears what the other one set; otherwise a reused row would keep its
        // clock beside the live text.
        liveButton->setImage(gfx::Image(), ui::ControlStates::Normal);
        liveButton->setImage(gfx::Image(), ui::ControlStates::Selected);
        liveButton->setTitle(match->period_cn.empty() ? std::string("进行中") : match->period_cn, ui::ControlStates::Normal);
        isShowAlert = false;
    } else {
        liveButton->setImage(library.imageNamed("clock"), ui::ControlStates::Normal);
        liveButton->setImage(library.imageNamed("clocked"), ui::ControlStates::Selected);
        liveButton->setTitle(std::string(), ui::ControlStates::Normal);
        isShowAlert = true;
    }
    // Text heights and the choice of logos may have changed, and the frames depend on both.
    setNeedsLayout();
}

void KRTMatchViewCell::setActionButtonForState(bool selected) { liveButton->setSelected(selected); }

// At the limit an unselected button only shows the toast, while a selected one goes on, because
// that press switches an alarm off.
void KRTMatchViewCell::actionLivePressed() {
    // The system keeps at most 64 scheduled notifications: a new alarm cannot be set at the limit.
    if (svc::LocalNotifications::shared().scheduledLocalNotifications().size() >=
            svc::LocalNotifications::kMaximumScheduled &&
        !liveButton->isSelected()) {
        Tosat::showToast("闹钟已达到最大上限");
        return;
    }
    if (match_ && match_->isBeginTheLive()) return;
    // Flipped before the callback, which therefore sees the state the user asked for.
    liveButton->setSelected(!liveButton->isSelected());
    if (ActionButtonPressedCallbacks) ActionButtonPressedCallbacks(*liveButton, isShowAlert);
}

void KRTMatchViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const double width = size.width;
    const double middle = size.height / 2;
    // For a width of 320 the column is 80: date 0 to 40, home 40 to 120, title 120 to 200, guest
    // 200 to 280, button 280 to 320.
    const double column = std::ceil(width / 4);

    dateLabel->setFrame({0, middle - 10, kMatchDateWidth, 20});
    liveButton->setFrame({width - kMatchButtonWidth, 0, kMatchButtonWidth, size.height});

    const double homeX = kMatchDateWidth;
    const double guestX = width - kMatchButtonWidth - column;
    const double homeNameHeight = matchRowFittedHeight(*homeTeamNameLabel, column);
    const double guestNameHeight = matchRowFittedHeight(*guestTeamNameLabel, column);
    const bool important = match_ && match_->infoIsImprotantMatch;
    // A logo and its name form one block centred on the row; without logos the names centre alone.
    auto placeTeam = [&](ui::ImageView& icon, ui::Label& name, double x, double nameHeight) {
        if (important) {
            // With middle 50 and a name 17 high the block is 40 + 5 + 17 = 62, so the logo starts
            // at 19 and the name at 64.
            const double block = kMatchIconSide + kMatchBlockGap + nameHeight;
            const double top = middle - block / 2;
            icon.setFrame({x + (column - kMatchIconSide) / 2, top, kMatchIconSide, kMatchIconSide});
            name.setFrame({x, top + kMatchIconSide + kMatchBlockGap, column, nameHeight});
        } else {
            // The zero size keeps the icon from taking any room.
            icon.setFrame({x + (column - kMatchIconSide) / 2, middle - kMatchIconSide / 2, 0, 0});
            name.setFrame({x, middle - nameHeight / 2, column, nameHeight});
        }
    };
    placeTeam(*homeIconImageView, *homeTeamNameLabel, homeX, homeNameHeight);
    placeTeam(*guestIconImageView, *guestTeamNameLabel, guestX, guestNameHeight);

    const bool noNames = homeTeamNameLabel->text().empty() && guestTeamNameLabel->text().empty();
    // When both names are empty the title takes over their columns, less 5 at each side: at width
    // 320 it runs from 45 to 275.
    const double titleX = noNames ? kMatchDateWidth + 5 : homeX + column;
    const double titleRight = noNames ? width - kMatchButtonWidth - 5 : guestX;
    // A very narrow row makes the team columns overlap: at width 150 the title would run from 78
    // to 72, so the width is held at zero.
    const double titleWidth = std::max(0.0, titleRight - titleX);
    const double titleHeight = matchRowFittedHeight(*titleLabel, titleWidth);
    const double keywordHeight = matchRowFittedHeight(*keywordLabel, titleWidth);
    // The gap counts only when there are keywords: a title of 17 and keywords of 14 make 36, a
    // title alone stays 17 and is centred by itself.
    const double block = titleHeight + (keywordHeight > 0 ? kMatchBlockGap + keywordHeight : 0);
    const double top = middle - block / 2;
    titleLabel->setFrame({titleX, top, titleWidth, titleHeight});
    keywordLabel->setFrame({titleX, top + titleHeight + kMatchBlockGap, titleWidth, keywordHeight});
}
