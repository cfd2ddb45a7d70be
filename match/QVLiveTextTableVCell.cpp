// The text-live row: speaker column, speech bubble with text or guess box, taps and heights.
#include "match/QVLiveTextTableVCell.h"

#include "coins/GuessElement.h"
#include "core/AppConfig.h"
#include "core/ColorExtensions.h"
#include "match/LiveTextElement.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "ui/ButtonAppend.h"
#include "ui/QVLabel.h"
#include "ui/ToastExtensions.h"

#include <algorithm>
#include <cmath>

namespace {

// Hands out a reference into the caller's optional, or to one shared empty string, so the result
// is valid only as long as that optional lives unchanged.
const std::string& liveRowText(const std::optional<std::string>& text) {
    static const std::string empty;
    return text ? *text : empty;
}

gfx::Color liveRowTextGray() { return gfx::Color::rgb255(66, 66, 66); }

// The height limit of a million points is in effect no limit, so the result depends on the label's
// text, font and line count at the given width.
double liveRowFittingHeight(const ui::Label& label, double width) {
    return label.sizeThatFits({width, 1e6}).height;
}

}  // namespace

std::shared_ptr<QVLiveTextTableVCell> QVLiveTextTableVCell::create(const std::string& reuseIdentifier) {
    return ui::TableViewCell::create<QVLiveTextTableVCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

// Builds the parts once per cell. The speaker and time labels get their frames here; the bubble,
// text and guess box are sized in layoutSubviews, as they depend on the entry.
void QVLiveTextTableVCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    using namespace ui::Autoresizing;

    cellUser = QVLabel::create({8, 5, 39, 20});
    cellUser->setFont(gfx::Font::systemFont(14));
    cellUser->setBackgroundColor(gfx::Color::clear());
    cellUser->setTextAlignment(gfx::TextAlignment::Center);
    cellUser->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    cellUser->setAutoresizingMask(FlexibleRightMargin | FlexibleBottomMargin);
    contentView()->addSubview(cellUser);

    cellTime = ui::Label::create({8, cellUser->frame().maxY(), cellUser->frame().size.width, 10});
    cellTime->setTextColor(gfx::Color::rgb255(156, 156, 156));
    cellTime->setTextAlignment(gfx::TextAlignment::Center);
    cellTime->setFont(AppConfig::fontCustomWithSize(8));
    cellTime->setAdjustsFontSizeToFitWidth(true);
    cellTime->setAutoresizingMask(FlexibleRightMargin | FlexibleBottomMargin);
    contentView()->addSubview(cellTime);

    // The caps of 14 and 28 points keep the bubble's corners undistorted while its middle
    // stretches. It is added before the text and the guess box, so it is drawn behind them.
    cellBoxBgV = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("neiye_liveText_box_bgV").stretchable(14, 28));
    contentView()->addSubview(cellBoxBgV);

    const std::weak_ptr<QVLiveTextTableVCell> weak = sharedAs<QVLiveTextTableVCell>();
    cellContentText = ui::Label::create();
    cellContentText->setTextColor(liveRowTextGray());
    cellContentText->setBackgroundColor(gfx::Color::clear());
    cellContentText->setTextAlignment(gfx::TextAlignment::Left);
    cellContentText->setFont(AppConfig::fontCustomWithSize(14));
    // 0 means any number of lines; with a limit, the measured heights would cut long entries
    // short.
    cellContentText->setNumberOfLines(0);
    cellContentText->setUserInteractionEnabled(true);
    cellContentText->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->tapLabLink();
    }));
    contentView()->addSubview(cellContentText);

    cellContentImage = ui::ImageView::create();
    cellContentImage->setHidden(true);
    cellContentImage->setContentMode(ui::ContentMode::ScaleAspectFit);
    cellContentImage->setUserInteractionEnabled(true);
    cellContentImage->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->tapImageLink();
    }));
    contentView()->addSubview(cellContentImage);

    cellGuessV = ui::View::create();
    contentView()->addSubview(cellGuessV);

    // Nothing of the content shows until setCellItem picks the part that fits the entry.
    cellGuessV->setHidden(true);
    cellContentImage->setHidden(true);
    cellContentText->setHidden(true);
}

// Fills a cell that may have shown an entry of another type: everything is first put back to a
// known state, then the type decides what appears. A null item is only stored; layoutSubviews and
// the link taps then do nothing.
void QVLiveTextTableVCell::setCellItem(const std::shared_ptr<LiveTextElement>& item) {
    cellItem_ = item;
    if (!item) return;
    // The team name goes first, and the user name stands in only when the team name is missing or
    // empty.
    const std::string& team = liveRowText(item->infoSn_team_name);
    cellUser->setText(!team.empty() ? team : liveRowText(item->infoUser_chn));
    cellTime->setText(liveRowText(item->infoLive_timeShort()));
    cellContentText->setText(liveRowText(item->infoLive_text));
    // A link entry shown before in this row left the font bold.
    cellContentText->setFont(gfx::Font::systemFont(cellContentText->font().pointSize()));

    // The speaker, time and bubble are shown again here because a kShowEmpty entry may have hidden
    // them in this same cell.
    cellContentImage->setHidden(true);
    cellContentText->setHidden(true);
    cellGuessV->setHidden(true);
    cellUser->setHidden(false);
    cellTime->setHidden(false);
    cellBoxBgV->setHidden(false);
    switch (item->infoShowType) {
    case LiveTextElement::kShowPlainText: {
        const std::string& color = liveRowText(item->infoText_color);
        // The colour is set even when the entry has none, since a link shown before would
        // otherwise leave its own colour on the text. Gray also serves for a colour text that
        // cannot be read.
        cellContentText->setTextColor(color.empty() ? liveRowTextGray() : gfx::Color::fromHexString(color, liveRowTextGray()));
        cellContentText->setHidden(false);
        break;
    }
    // These types only become visible here; their bold font and link colour are set in
    // layoutSubviews, by the same call that measures them.
    case LiveTextElement::kShowPictureLink:
    case LiveTextElement::kShowTextLink:
    case LiveTextElement::kShowGuessPointer:
        cellContentText->setHidden(false);
        break;
    case LiveTextElement::kShowGuessQuestion:
        cellGuessV->setHidden(false);
        break;
    // Nothing is shown for such an entry, in step with the height of 0 that
    // tableviewCellHeightWithLiveTextItem returns for it.
    case LiveTextElement::kShowEmpty:
        cellUser->setHidden(true);
        cellTime->setHidden(true);
        cellBoxBgV->setHidden(true);
        break;
    default:
        break;
    }
    // Frames depend on the entry's type and text, so a reused cell of unchanged size must be told
    // to lay out again.
    setNeedsLayout();
}

gfx::Color QVLiveTextTableVCell::linkColorForItem(const LiveTextElement& item) {
    const gfx::Color base = item.infoShowType == LiveTextElement::kShowGuessPointer ? gfx::Color::red() : gfx::Color::blue();
    const std::string& color = liveRowText(item.infoText_color);
    // A colour text that is not a colour keeps the type's own colour.
    return color.empty() ? base : gfx::Color::fromHexString(color, base);
}

// Places the content to the right of the speaker column and wraps the bubble around it. The
// margins used here have to agree with the sums in tableviewCellHeightWithLiveTextItem, or the
// bubble would not fit its row.
void QVLiveTextTableVCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    if (!cellItem_) return;
    const double width = std::floor(contentView()->bounds().size.width);
    const int type = cellItem_->infoShowType;
    if (type == LiveTextElement::kShowGuessQuestion) {
        // The height of 100 is provisional: the builder reads only the width, and the true height
        // is set once it has returned the bottom edge.
        cellGuessV->setFrame({65, 10, width - 80, 100});
        // Each layout pass rebuilds the guess box, so the old parts go first or they would pile
        // up. The loop walks a copy because removing a view changes the list of subviews.
        for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(cellGuessV->subviews())) sub->removeFromSuperview();
        double bottom = 0;
        if (cellItem_->infoGuessItem) {
            bottom = creatGuessViewWithGuessItem(*cellItem_->infoGuessItem, *cellGuessV, sharedAs<QVLiveTextTableVCell>());
        }
        // With a content width of 320 and a bottom of 150, the box is 240 wide and 155 high from y
        // 10; the bubble then runs from x 50 to 310 and from y 5 to 170.
        cellGuessV->setFrame({65, 10, width - 80, bottom + 5});
        const gfx::Rect box = cellGuessV->frame();
        cellBoxBgV->setFrame({box.origin.x - 15, box.origin.y - 5, box.size.width + 20, box.size.height + 10});
        return;
    }
    if (type == LiveTextElement::kShowPictureLink || type == LiveTextElement::kShowTextLink ||
        type == LiveTextElement::kShowGuessPointer) {
        // Must come before the frame is set, since it switches the label to bold and the height
        // holds for that font only.
        const float height = creatLinkAttributedStringWithText(liveRowText(cellItem_->infoLive_text),
                                                               linkColorForItem(*cellItem_), *cellContentText, width - 75);
        cellContentText->setFrame({65, 10, width - 75, height});
    } else {
        cellContentText->setFrame({65, 10, width - 75, liveRowFittingHeight(*cellContentText, width - 75)});
    }
    const gfx::Rect text = cellContentText->frame();
    // The bubble starts 15 points left of the text, leaving room for its pointed side, and ends
    // level with it: at a width of 320 the text spans x 65 to 310 and the bubble 50 to 310. Above
    // and below it adds 5 points each.
    cellBoxBgV->setFrame({text.origin.x - 15, text.origin.y - 5, text.size.width + 15, text.size.height + 10});
}

// Changes the label it is given as well as measuring it: font, text and colour are set first,
// because bold text can wrap differently. Both the layout and the row height use it, which keeps
// the two in agreement.
float QVLiveTextTableVCell::creatLinkAttributedStringWithText(const std::string& text, const gfx::Color& textColor,
                                                             ui::Label& lab, double maxWid) {
    lab.setFont(AppConfig::fontBoldCustomWithSize(14));
    lab.setText(text);
    lab.setTextColor(textColor);
    return static_cast<float>(std::ceil(liveRowFittingHeight(lab, maxWid)));
}

// The cut-off flag counts only while the status is "normal"; the other statuses decide alone. An
// empty or unknown status ends at "不能投注".
std::string QVLiveTextTableVCell::guessStateText(const GuessElement& question) {
    const std::string& status = question.elementStatus;
    if (status == "opened" || status == "re_opened") return "已开奖";
    if (status == "normal") return question.elementIsCutOff ? "已截止" : "投注中";
    if (status == "drop") return "流盘";
    if (status == "stop") return "已截止";
    return "不能投注";
}

// Stacks title, description, options and the state line into supView and returns the bottom of the
// last row. The width of supView must be set beforehand; its height is not read. A null cell
// builds the same parts without tap handlers, which is how the row height is measured.
float QVLiveTextTableVCell::creatGuessViewWithGuessItem(const GuessElement& question, ui::View& supView,
                                                       const std::shared_ptr<QVLiveTextTableVCell>& cell) {
    const double containerWidth = supView.frame().size.width;
    double y = 5;
    auto title = ui::Label::create();
    title->setBackgroundColor(gfx::Color::clear());
    title->setText(question.elementTitle);
    title->setNumberOfLines(0);
    title->setFont(AppConfig::fontCustomWithSize(14));
    title->setFrame({5, y, containerWidth - 10, liveRowFittingHeight(*title, containerWidth - 10)});
    supView.addSubview(title);
    y = title->frame().maxY() + 5;

    if (!question.elementDescription.empty()) {
        auto description = ui::Label::create();
        description->setText(question.elementDescription);
        description->setFont(AppConfig::fontCustomWithSize(10));
        description->setTextColor(gfx::Color::rgb255(160, 160, 160));
        description->setFrame({5, y, containerWidth - 10, liveRowFittingHeight(*description, containerWidth)});
        supView.addSubview(description);
        // y moves on only if there is a description, so without one the options follow the title
        // directly.
        y = description->frame().maxY() + 5;
    }

    // Two columns with 5 points at each edge and 5 between them: a container 240 wide gives
    // columns of 112.5, at x 5 and x 122.5.
    const double half = (containerWidth - 15) / 2;
    const std::weak_ptr<QVLiveTextTableVCell> weakCell = cell;
    const auto& items = question.elementItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        auto button = ButtonAppend::create({i % 2 == 0 ? 5 : half + 10, y, half, 40});
        // The option travels with its button, and btnGuessEvent gets it back from there.
        button->setAppendObj(item);
        button->setTitle(fnd::stringWithFormat("%@(%@)", item->itemOptName, item->itemOdds), ui::ControlStates::Normal);
        button->titleLabel()->setFont(AppConfig::sharedManager().fontBigSystem());
        button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        button->titleLabel()->setTextAlignment(gfx::TextAlignment::Center);
        button->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
        if (cell) {
            button->addTarget(
                weakCell,
                [weakCell](ui::Control& control) {
                    if (const auto self = weakCell.lock()) self->btnGuessEvent(static_cast<ui::Button&>(control));
                },
                ui::ControlEvent::TouchUpInside);
        }
        // A disabled option turns gray but its button still takes taps, so btnGuessEvent can tell
        // the user why nothing happens. The cup appears only on an answer that is no longer
        // enabled.
        if (item->itemEnable) {
            button->setBackgroundColor(gfx::Color::rgb255(220, 19, 38));
        } else {
            button->setBackgroundColor(gfx::Color::rgb255(157, 157, 157));
            if (item->itemIsAnswer) {
                button->setImage(gfx::ImageLibrary::shared().imageNamed("guess_cup"), ui::ControlStates::Normal);
                button->setImageEdgeInsets({0, -10, 0, 10});
            }
        }
        supView.addSubview(button);
        // y moves on after a full pair or after the last option, so an odd last one gets a row to
        // itself. Three options starting at y 40 are placed at 40, 40 and 85, and the next part
        // starts at 130.
        if (i % 2 == 1 || i + 1 == items.size()) y = button->frame().maxY() + 5;
    }

    auto state = ui::Label::create({10, y, half - 20, 20});
    state->setTextAlignment(gfx::TextAlignment::Left);
    state->setTextColor(gfx::Color::rgb255(100, 100, 100));
    state->setFont(AppConfig::sharedManager().fontSmallSystem());
    state->setBackgroundColor(gfx::Color::clear());
    state->setText(guessStateText(question));
    gfx::Rect stateFrame = state->frame();
    // Shrinks the label to its text plus 10 points, so that the rule button stands right behind
    // it. With a column of 112.5 the text may take at most 92.5; one 36 wide gives a label of 46,
    // and the button starts at x 56.
    stateFrame.size.width = std::min(half - 20, state->sizeThatFits({half - 20, 20}).width) + 10;
    state->setFrame(stateFrame);
    supView.addSubview(state);

    auto rule = ui::Button::create({stateFrame.maxX(), stateFrame.origin.y, 100, stateFrame.size.height});
    rule->setTitle("竞猜规则", ui::ControlStates::Normal);
    rule->setTitleColor(themeColors(), ui::ControlStates::Normal);
    rule->titleLabel()->setFont(AppConfig::sharedManager().fontNormalSystem());
    rule->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    if (cell) {
        rule->addTarget(
            weakCell,
            [weakCell](ui::Control&) {
                if (const auto self = weakCell.lock()) self->btnEventRule();
            },
            ui::ControlEvent::TouchUpInside);
    }
    supView.addSubview(rule);
    y = rule->frame().maxY();
    return static_cast<float>(y);
}

// The static cast relies on creatGuessViewWithGuessItem having attached a GuessItem to the button.
// A button of another class or without an option is treated like a disabled option and gets the
// message.
void QVLiveTextTableVCell::btnGuessEvent(ui::Button& sender) {
    const auto* append = dynamic_cast<ButtonAppend*>(&sender);
    const auto item = append ? std::static_pointer_cast<GuessItem>(append->appendObj()) : nullptr;
    if (item && item->itemEnable) {
        // The question goes along with the option, or null when the cell has no entry. An enabled
        // option without a handler set does nothing.
        if (guessItemClickEvent) guessItemClickEvent(item, cellItem_ ? cellItem_->infoGuessItem : nullptr);
    } else {
        showToast("不能竞猜");
    }
}

void QVLiveTextTableVCell::btnEventRule() {
    if (guessRuleEvent) guessRuleEvent();
}

// The number tells the handler what was tapped: 0 for a text link with its address, 1 for a guess
// pointer without one, 2 for a picture link with the picture's address. Plain text has the same
// recognizer but ends in the default case.
void QVLiveTextTableVCell::tapLabLink() {
    if (!TapLinkBlock || !cellItem_) return;
    switch (cellItem_->infoShowType) {
    case LiveTextElement::kShowTextLink:
        TapLinkBlock(cellItem_->infoText_url, 0, *cellContentText);
        break;
    case LiveTextElement::kShowGuessPointer:
        TapLinkBlock(std::nullopt, 1, *cellContentText);
        break;
    case LiveTextElement::kShowPictureLink:
        TapLinkBlock(cellItem_->infoImg_url, 2, *cellContentText);
        break;
    default:
        break;
    }
}

void QVLiveTextTableVCell::tapImageLink() {
    if (cellItem_ && cellItem_->infoShowType == LiveTextElement::kShowPictureLink && tapImageBlock) {
        tapImageBlock(cellItem_->infoImg_url, *cellContentImage);
    }
}

// The first result is kept in the item and returned from then on, without measuring again. Whoever
// changes the text or the table's width must therefore clear infoCellHeight, or the old height
// stays.
double QVLiveTextTableVCell::tableviewCellHeightWithLiveTextItem(LiveTextElement& item, const ui::TableView& tableview) {
    if (item.infoCellHeight > 0) return item.infoCellHeight;
    // Returned without being stored, as a stored 0 would not pass the test above anyway.
    if (item.infoShowType == LiveTextElement::kShowEmpty) return 0;
    // 55 for the speaker column and 20 for the margins.
    const double width = std::floor(tableview.frame().size.width - 75);
    auto label = ui::Label::create();
    label->setFont(AppConfig::fontCustomWithSize(14));
    label->setNumberOfLines(0);
    label->setText(liveRowText(item.infoLive_text));
    double extent = 0;
    if (item.infoShowType == LiveTextElement::kShowGuessQuestion) {
        // Has to match the width that layoutSubviews gives the guess box, or titles could wrap
        // differently. For a table 320 wide, width is 245 and the container 240, the same as 320 -
        // 80 there.
        auto container = ui::View::create({0, 0, width - 5, 20});
        const float bottom = item.infoGuessItem ? creatGuessViewWithGuessItem(*item.infoGuessItem, *container, nullptr) : 0;
        // The 20 covers the 10 points above the box and the 5 each that the box and the bubble add
        // below. A bottom of 150 gives 170, where the bubble ends.
        extent = std::floor(bottom + 20.0);
    } else if (item.infoShowType == LiveTextElement::kShowPictureLink || item.infoShowType == LiveTextElement::kShowTextLink ||
               item.infoShowType == LiveTextElement::kShowGuessPointer) {
        // The colour has no effect on the height; it is passed only because the shared method asks
        // for one.
        const gfx::Color color =
            item.infoShowType == LiveTextElement::kShowGuessPointer ? gfx::Color::red() : gfx::Color::blue();
        extent = std::floor(creatLinkAttributedStringWithText(liveRowText(item.infoLive_text), color, *label, width)) + 20;
    } else {
        // A plain text's bubble starts at y 5 and is 10 points higher than the text, so it ends 15
        // points beyond the text's height. Links get 20 and so keep 5 points free below.
        extent = std::floor(liveRowFittingHeight(*label, width)) + 15;
    }
    // The time label ends at y 35, so a row with one short line still needs 40 points to hold the
    // speaker column.
    const double height = extent > 40 ? extent : 40;
    item.setInfoCellHeight(static_cast<float>(height));
    return height;
}
