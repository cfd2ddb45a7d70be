// The comment engine's answers to the table questions of the pages that list its comments.
#include "comments/CommentTool.h"

#include "core/AppConfig.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"

namespace {

// Used both for the height answered to the table and for the frame of the header view, so the two
// always agree. The section footer constant plays the same double part.
constexpr double kSectionHeaderHeight = 25;
constexpr double kSectionFooterHeight = 25;
constexpr double kTableFooterHeight = 40;

// These three options read the same pair of lists, commentJijingHot and commentJijing, so what one
// page loads shows on the others too.
bool isJijinOption(int option) {
    return option == CommentTool::kOptionJijin || option == CommentTool::kOptionReport ||
           option == CommentTool::kOptionComment;
}
// Both options read commentLuxiangHot, commentLuxiang and commentStateLuxiang. They differ in the
// title of the latest section, where sectionHeaderTitle() tests kOptionReplay by itself.
bool isLuxiangOption(int option) {
    return option == CommentTool::kOptionReplay || option == CommentTool::kOptionReplayComment;
}

// An empty list gets height 0: its section still exists, but its header takes no room.
float headerHeightFor(bool hasEntries) { return hasEntries ? kSectionHeaderHeight : 0; }

// The grey footer button shared by the section footer and the "more comments" footer.
std::shared_ptr<ui::Button> commentFooterButton(const ui::TableView& table, double height, const std::string& title) {
    auto button = ui::Button::create(gfx::Rect(0, 0, table.frame().size.width, height));
    // The frame takes the table's width at this moment; the mask lets the button follow when the
    // table is resized later.
    button->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::lightGray(), ui::ControlStates::Normal);
    button->setBackgroundColor(gfx::Color::rgba(0.8627451, 0.8627451, 0.8627451, 1));
    button->titleLabel()->setFont(AppConfig::fontCustomWithSize(15));
    return button;
}

}  // namespace

// Where there are two sections, 0 holds the hot comments and 1 the latest. The answer does not
// depend on whether the lists are filled, so section indexes stay the same while comments load. An
// option not named here gets no sections.
int CommentTool::tableviewSeationWithCommentType(int option) const {
    if (isJijinOption(option) || isLuxiangOption(option)) return 2;
    if (option == kOptionLive || option == kOptionTextLive) return 1;
    return 0;
}

// The choice of list by option and section must match tableViewHeadSectionHeightWithCommentType(),
// or a title could stand over an empty section. kOptionLive has a single list and ignores the
// section; for the two-list options a section past 1 has no rows.
std::int64_t CommentTool::tableviewNumRowsWithCommentType(int option, std::int64_t section) const {
    const auto size = [](const NeiyeCommentList& list) { return static_cast<std::int64_t>(list.size()); };
    if (option == kOptionLive) return size(commentQuorvex);
    if (isJijinOption(option)) return section == 0 ? size(commentJijingHot) : section == 1 ? size(commentJijing) : 0;
    if (isLuxiangOption(option)) return section == 0 ? size(commentLuxiangHot) : section == 1 ? size(commentLuxiang) : 0;
    if (option == kOptionTextLive) return section == 0 ? liveTextRowCount() : 1;
    return 0;
}

// Decides whether a header is seen at all, since the header view is built without looking at the
// lists. With kOptionReport and section 0, three hot comments give 25 and an empty hot list gives
// 0.
float CommentTool::tableViewHeadSectionHeightWithCommentType(int option, std::int64_t section) const {
    if (option == kOptionLive) return headerHeightFor(!commentQuorvex.empty());
    if (isJijinOption(option) || isLuxiangOption(option)) {
        const bool jijin = isJijinOption(option);
        if (section == 0) return headerHeightFor(!(jijin ? commentJijingHot : commentLuxiangHot).empty());
        if (section == 1) return headerHeightFor(!(jijin ? commentJijing : commentLuxiang).empty());
        return kSectionHeaderHeight;
    }
    // These options show no section titles; an option that no branch names falls through to the
    // standard height.
    if (option == kOptionData || option == kOptionGuess || option == kOptionTextLive || option == kOptionLottery) {
        return 0;
    }
    return kSectionHeaderHeight;
}

// Section 0 has a fixed title whatever the option. Elsewhere kOptionReplay builds its own title
// and ignores the one passed in, while the other options use the caller's title or, when it is
// empty, the default.
std::string CommentTool::sectionHeaderTitle(int option, std::int64_t section, const std::string& title) const {
    if (section == 0) return "热门评论";
    if (option == kOptionReplay) {
        const std::string count = commentCountLuxiang.value_or("");
        // The count is kept as text and parsed just for this test, then printed as it came: "12"
        // gives "录像评论 已有12条", while "0" leaves the number out.
        if (fnd::textIntegerValue(count) < 1) return "录像评论";
        return fnd::stringWithFormat("录像评论 已有%@条", count);
    }
    return title.empty() ? "最新评论" : title;
}

// Builds a full-width clear header holding a coloured bar only as wide as its title. The select
// handler takes effect only when the caller's own title is the one shown.
std::shared_ptr<ui::View> CommentTool::tableViewHeadSectionViewWithCommentType(int option, std::int64_t section,
                                                                               const ui::TableView& tableview,
                                                                               std::weak_ptr<const void> target,
                                                                               std::function<void()> select,
                                                                               const std::string& title) const {
    if (option == kOptionTextLive) return nullptr;
    const std::string text = sectionHeaderTitle(option, section, title);
    // Equality means that sectionHeaderTitle() kept the caller's title. A fixed, counted or
    // default title differs from it, so such a header gets neither the tap nor the arrow.
    const bool tappable = text == title;
    const double tableWidth = tableview.frame().size.width;

    auto header = ui::View::create(gfx::Rect(0, 0, tableWidth, kSectionHeaderHeight));
    header->setBackgroundColor(gfx::Color::clear());
    header->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    if (tappable) {
        header->addGestureRecognizer(ui::TapGestureRecognizer::create(
            target, [target, select](ui::GestureRecognizer&) {
                // The header may outlive the page that asked for it, so the handler runs only
                // while the target still exists; an empty handler is skipped.
                if (select && !target.expired()) select();
            }));
    }

    const gfx::Font font = AppConfig::fontCustomWithSize(15);
    // The table's width is the limit for measuring, and the result sizes both the bar and the
    // label.
    const double textWidth = gfx::TextMeasurer::current()->measure(text, font, tableWidth).size.width;
    // The label starts at 10. A title 60 wide gives a plain bar of 80, with 10 free on each side,
    // or a tappable bar of 90, where the arrow runs from 75 to 85 with 5 free on each side.
    auto bar = ui::View::create(gfx::Rect(0, 0, textWidth + (tappable ? 30 : 20), kSectionHeaderHeight));
    // Only the right margin stretches, so the bar keeps its width and its left edge when the
    // header widens.
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin);
    ui::bindBackgroundColor(bar, "BAR");
    header->addSubview(bar);

    auto label = QVLabel::create(gfx::Rect(10, 0, textWidth, kSectionHeaderHeight));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(font);
    label->setBackgroundColor(gfx::Color::clear());
    label->setDayTimeTextColor(1);
    label->setText(text);
    bar->addSubview(label);

    if (tappable) {
        auto arrow = ui::ImageView::create(gfx::Rect(bar->frame().size.width - 15, 3, 10, 20));
        arrow->setImage(gfx::ImageLibrary::shared().imageNamed("sanjiaoxing"));
        arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
        bar->addSubview(arrow);
    }
    return header;
}

// Only section 0 can carry a footer. Among the options sharing the jijin lists, kOptionComment
// alone gets one here; the other two reach the final 0.
float CommentTool::tableViewFooterSectionHeightWithCommentType(int option, std::int64_t section) const {
    if (option == kOptionTextLive || section > 0) return 0;
    // A load not yet asked for shows the footer even over existing rows, and a finished load hides
    // it even with no rows. In the remaining states, such as loading or failed, it shows only
    // while there is nothing to read.
    const auto footerFor = [](std::int64_t state, bool empty) -> float {
        if (state == kStateNotAsked) return kSectionFooterHeight;
        if (state == kStateLoaded) return 0;
        return empty ? kSectionFooterHeight : 0;
    };
    if (option == kOptionLive) return footerFor(commentStateQuorvex, commentQuorvex.empty());
    // Hot and latest comments share one footer, so a single entry in either list counts as not
    // empty.
    if (option == kOptionComment) return footerFor(commentStateJijin, commentJijing.empty() && commentJijingHot.empty());
    if (isLuxiangOption(option)) {
        return footerFor(commentStateLuxiang, commentLuxiang.empty() && commentLuxiangHot.empty());
    }
    return 0;
}

// States without a case of their own, such as kStateLoading, read as loading.
std::string CommentTool::footerTitleForState(std::int64_t state) {
    switch (state) {
        case kStateWaitingForTap:
            return "点击显示评论";
        case kStateFailed:
            return "加载失败,点击重新加载评论";
        case kStateLoaded:
            return "加载成功";
        default:
            return "正在加载评论...";
    }
}

// The tap handler lives in one member, not in the button, so each footer built replaces the
// handler of the one before, whichever section or option it was for.
std::shared_ptr<ui::Button> CommentTool::tableViewFooterSectionViewWithCommentType(int option, std::int64_t section,
                                                                                   const ui::TableView& tableview,
                                                                                   Block andClickEvent) {
    (void)section;
    if (option == kOptionTextLive) return nullptr;
    // Every option outside the live and jijin groups reads the luxiang state.
    const std::int64_t state = option == kOptionLive ? commentStateQuorvex
                               : isJijinOption(option) ? commentStateJijin
                                                       : commentStateLuxiang;
    // No retry while loading or after success.
    btnClickEventBlock = state == kStateLoading || state == kStateLoaded ? Block{} : std::move(andClickEvent);
    auto button = commentFooterButton(tableview, kSectionFooterHeight, footerTitleForState(state));
    // The button holds the tool weakly and looks up the handler at the moment of the tap, so it
    // neither keeps the tool alive nor needs one to be set.
    button->addTarget(weak_from_this(), [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->footBtnClickEvent();
    }, ui::ControlEvent::TouchUpInside);
    return button;
}

std::shared_ptr<ui::Button> CommentTool::tableViewFooterViewAtTableView(const ui::TableView& tableView,
                                                                        Block andClickEvent) {
    // Kept apart from btnClickEventBlock, so building a section footer does not disturb the "more
    // comments" action.
    btnClickEventTableFootVBlock = std::move(andClickEvent);
    auto button = commentFooterButton(tableView, kTableFooterHeight, "点击查看更多评论");
    button->addTarget(weak_from_this(), [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->footBtnMoreClickEvent();
    }, ui::ControlEvent::TouchUpInside);
    return button;
}

// The block is empty when the footer was built during loading or after success; the tap then does
// nothing.
void CommentTool::footBtnClickEvent() {
    if (btnClickEventBlock) btnClickEventBlock();
}

void CommentTool::footBtnMoreClickEvent() {
    if (btnClickEventTableFootVBlock) btnClickEventTableFootVBlock();
}
