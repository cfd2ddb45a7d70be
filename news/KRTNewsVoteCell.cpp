/*
 * Draws a poll as a stack of title, participant line, options, deadline and vote button, and
 * passes votes on through callbacks. create stores the model and initSubViews builds the views
 * from it; isResultsMode decides whether options appear as choices or as lines with a share bar.
 * Taps go to btnAction, which keeps the choice in the buttons' selected state and in btnSeclected,
 * and btnVoteAction then reports it. Option ids travel as button tags, from which selectedOptions
 * rebuilds them.
 */
#include "news/KRTNewsVoteCell.h"

#include "core/ImageExtensions.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/QVLabel.h"
#include "ui/ToastExtensions.h"

#include <cstdlib>

namespace {

constexpr double kMargin = 8;

// A share of 0 for a poll nobody has voted in yet.
double shareOf(const std::string& optionVotes, const std::string& total) {
    // atof gives 0 for text that is not a number, so such a total also ends in a share of 0
    // instead of a division by zero. With "50" of "200" the share is 0.25.
    const double all = std::atof(total.c_str());
    return all > 0 ? std::atof(optionVotes.c_str()) / all : 0;
}

std::shared_ptr<ui::Label> greyLine(const gfx::Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setFont(gfx::Font::systemFont(12));
    label->setTextColor(gfx::Color::lightGray());
    label->setText(text);
    return label;
}

}  // namespace

std::shared_ptr<KRTNewsVoteCell> KRTNewsVoteCell::create(const gfx::Rect& frame, const KRTNewsVoteModel& model) {
    auto cell = make<KRTNewsVoteCell>(frame);
    cell->newsVoteModel = model;
    // Runs after make because the tap handlers need a weak reference to the cell, which requires a
    // shared pointer that already owns it.
    cell->initSubViews();
    return cell;
}

bool KRTNewsVoteCell::isResultsMode() const {
    // The key is the poll's id after "vote", so id 12 is looked up as "vote12".
    const bool votedHere =
        fnd::UserDefaults::standard().boolForKey(fnd::stringWithFormat("vote%@", newsVoteModel.voteId));
    // One reason is enough for showing results: a vote noted on this device, the model's
    // showResult, or is_poll. An unreadable showResult counts as false.
    return votedHere || fnd::jsonAsBool(newsVoteModel.showResult).value_or(false) || newsVoteModel.is_poll;
}

std::shared_ptr<ui::Button> KRTNewsVoteCell::makeOption(const KRTVoteList& option, double y, double width,
                                                        bool results) {
    auto button = ui::Button::create(gfx::Rect{kMargin, y, width - 2 * kMargin, 30});
    button->titleLabel()->setFont(gfx::Font::systemFont(12));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    const bool night = ui::ThemeManager::sharedManager().isNight();
    button->setTitleColor(gfx::Color::fromHexString(night ? "#999999" : "#000000"), ui::ControlStates::Normal);
    // The tag is the option's id as a number; an id that is not numeric becomes 0.
    button->setTag(std::atol(option.voteId.c_str()));
    // The handler holds weak references, since the cell holds the button and the button its
    // handler; strong ones would form a cycle that is never freed.
    const std::weak_ptr<KRTNewsVoteCell> weak = sharedAs<KRTNewsVoteCell>();
    const std::weak_ptr<ui::Button> weakButton = button;
    button->addTarget(
        [weak, weakButton] {
            const auto self = weak.lock();
            const auto tapped = weakButton.lock();
            if (self && tapped) self->btnAction(tapped);
        },
        ui::ControlEvent::TouchUpInside);
    if (results) {
        const double share = shareOf(option.num, newsVoteModel.num);
        // With 50 of 200 votes the line ends in 占25%; the doubled percent sign prints a single
        // one.
        button->setTitle(fnd::stringWithFormat("%@(一共%@人投票，支持为%@，占%.0f%%)", option.title, newsVoteModel.num,
                                               option.num, share * 100),
                         ui::ControlStates::Normal);
        // The bar fills the lowest 5 points of the 30-point button, from y + 25 to y + 30.
        auto bar = ui::ProgressView::create(gfx::Rect{kMargin, y + 25, width - 2 * kMargin, 5});
        bar->setProgress(share);
        addSubview(bar);
    } else {
        auto& images = gfx::ImageLibrary::shared();
        button->setImage(images.imageNamed("ic_select_off"), ui::ControlStates::Normal);
        button->setImage(images.imageNamed("ic_select_on"), ui::ControlStates::Selected);
        button->setTitle(option.title, ui::ControlStates::Normal);
        button->setTitleEdgeInsets({0, 10, 0, 0});
    }
    return button;
}

void KRTNewsVoteCell::initSubViews() {
    // Loops over a copy, because removing a view changes the list that subviews() reports.
    for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(subviews())) subview->removeFromSuperview();
    optionButtons.clear();
    setBackgroundColor(gfx::Color::clear());
    const double width = frame().size.width;
    double y = 0;
    lblTitle.reset();
    if (!newsVoteModel.title.empty()) {
        lblTitle = QVLabel::create({kMargin, 0, width, 21});
        lblTitle->setFont(gfx::Font::systemFont(14));
        lblTitle->setText(newsVoteModel.title);
        addSubview(lblTitle);
        y = 21;
    }
    lblParticipants = greyLine({kMargin, y + kMargin, width - 2 * kMargin, 21},
                               fnd::stringWithFormat("%@   参与人数：%@",
                                                     std::string(newsVoteModel.multiple ? "多选投票" : "单选投票"),
                                                     newsVoteModel.num));
    addSubview(lblParticipants);
    const bool results = isResultsMode();
    // With a title the participant line spans 29 to 50 and the options start at 58; without one it
    // spans 8 to 29 and they start at 37.
    y = lblParticipants->frame().maxY() + kMargin;
    for (const auto& option : newsVoteModel.list) {
        auto button = makeOption(option, y, width, results);
        addSubview(button);
        optionButtons.push_back(button);
        y += kOptionStep;
    }
    lblDeadlines = greyLine({kMargin, y, width - 2 * kMargin, 17},
                            fnd::stringWithFormat("截止时间：%@", newsVoteModel.end_time));
    lblDeadlines->setTextAlignment(gfx::TextAlignment::Left);
    addSubview(lblDeadlines);

    // The button is 80 wide and starts 88 from the right edge, which leaves a margin of 8.
    btnVote = ui::Button::create(gfx::Rect{width - 88, lblDeadlines->frame().maxY() + kMargin, 80, 34});
    btnVote->layer()->setCornerRadius(5);
    btnVote->setClipsToBounds(true);
    btnVote->titleLabel()->setFont(gfx::Font::systemFont(15));
    btnVote->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    btnVote->setTitle("请选择", ui::ControlStates::Normal);
    btnVote->setBackgroundImage(imageFromContextWithColor(gfx::Color::rgb255(103, 178, 250)), ui::ControlStates::Normal);
    // The title and background for the disabled state are what a reader sees in results mode,
    // where the button is switched off below.
    btnVote->setTitle("已投票", ui::ControlStates::Disabled);
    btnVote->setBackgroundImage(imageFromContextWithColor(gfx::Color::lightGray()), ui::ControlStates::Disabled);
    const std::weak_ptr<KRTNewsVoteCell> weak = sharedAs<KRTNewsVoteCell>();
    btnVote->addTarget(
        [weak] {
            if (const auto self = weak.lock()) self->btnVoteAction();
        },
        ui::ControlEvent::TouchUpInside);
    btnVote->setEnabled(!results);
    addSubview(btnVote);

    // The cell takes its height from its content. With a title and no options the deadline ends at
    // 75, the button spans 83 to 117 and the height is 125.
    auto bounds = frame();
    bounds.size.height = btnVote->frame().maxY() + kMargin;
    setFrame(bounds);
}

void KRTNewsVoteCell::btnAction(const std::shared_ptr<ui::Button>& option) {
    const auto chosen = btnSeclected.lock();
    // The first choice turns the prompt on the vote button into the word for voting.
    if (!chosen) btnVote->setTitle("投票", ui::ControlStates::Normal);
    if (!newsVoteModel.multiple) {
        // The former choice is cleared before the new one is set, so tapping the same option twice
        // leaves it selected.
        if (chosen) chosen->setSelected(false);
        btnSeclected = option;
        option->setSelected(true);
        return;
    }
    // Tapping the latest choice again toggles it. No limit check is needed: adding another option
    // would have made that one the latest, so selecting again only restores the former count.
    if (chosen == option) {
        option->setSelected(!option->isSelected());
        return;
    }
    // With maxchoices 2 and two options selected, a third tap finds 2 < 2 false, shows the message
    // and changes nothing.
    if (static_cast<std::int64_t>(selectedOptions().size()) < newsVoteModel.maxchoices) {
        option->setSelected(true);
        btnSeclected = option;
    } else {
        showToast(fnd::stringWithFormat("最多可选择%d个选项", static_cast<int>(newsVoteModel.maxchoices)));
    }
}

void KRTNewsVoteCell::btnVoteAction() {
    const auto chosen = btnSeclected.lock();
    if (!chosen) {
        ui::Toast::showText("请选择需要投票的选项", 1);
        return;
    }
    // voteAction gets only the tag of the latest choice, while forumVote gets the tags of all
    // selected options; each is called only if set.
    if (voteAction) voteAction(btnVote, chosen->tag());
    if (forumVote) forumVote(btnVote, selectedOptions());
}

std::vector<std::string> KRTNewsVoteCell::selectedOptions() const {
    std::vector<std::string> tags;
    for (const auto& subview : subviews()) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(subview);
        // The vote button is a subview of the same type, so it is excluded by identity; labels and
        // bars fail the cast.
        if (button && button != btnVote && button->isSelected()) {
            tags.push_back(fnd::stringWithFormat("%d", static_cast<int>(button->tag())));
        }
    }
    return tags;
}
