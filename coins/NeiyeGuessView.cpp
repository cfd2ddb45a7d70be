/*
 * Parses the guess reply into a user line and topics and draws both. creatViewWithDicData fills
 * userInfo_ and elements_, updateGuessVWithDicData patches them after a bet, and each then calls
 * updateViews, which throws away all subviews and rebuilds them from those two members. Changes
 * made directly to a subview therefore last only until the next build. Taps travel the other way:
 * buttons go through btnEvent and options through itemTapped to the blocks the owner has set.
 */
#include "coins/NeiyeGuessView.h"

#include "coins/CoinUserInfo.h"
#include "coins/GuessElement.h"
#include "coins/GuessItemView.h"
#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "core/StripNulls.h"
#include "core/ViewGeometry.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"
#include "ui/ToastExtensions.h"

namespace {

constexpr double kTopicsInset = 5;
constexpr double kColumnGap = 10;
constexpr double kRowGap = 10;
constexpr double kStateLineHeight = 20;
constexpr double kStateLineStep = 30;
constexpr double kRuleButtonWidth = 100;

gfx::Color headerBlue() { return gfx::Color::rgb255(103, 178, 250); }
gfx::Color stateGrey() { return gfx::Color::rgb255(100, 100, 100); }

}  // namespace

NeiyeGuessView::NeiyeGuessView() = default;

NeiyeGuessView::~NeiyeGuessView() = default;

void NeiyeGuessView::creatViewWithDicData(const fnd::Json& data, PopBlock popBlock) {
    // Reuses the scroll flag of the latest call that passed one, or false if there was none.
    creatViewWithDicData(data, noneScroll_, std::move(popBlock));
}

void NeiyeGuessView::creatViewWithDicData(const fnd::Json& data, bool noneScroll, PopBlock popBlock) {
    noneScroll_ = noneScroll;
    // The flag and block are stored before the reply is checked, so an unusable reply still
    // replaces them while the old user line, topics and layout stay.
    popBlock_ = std::move(popBlock);
    if (!data.is_object()) return;
    const auto userInfo = data.find("userinfo");
    const auto guess = data.find("guess");
    if (userInfo == data.end() || !userInfo->is_object() || guess == data.end() || !guess->is_array()) return;
    userInfo_ = BaseObject::create<CoinUserInfo>(*userInfo);
    // Cleared only once both parts of the reply have proved usable; entries that are not
    // dictionaries are then left out.
    elements_.clear();
    for (const auto& topic : *guess) {
        if (topic.is_object()) elements_.push_back(BaseObject::create<GuessElement>(topic));
    }
    updateViews();
}

void NeiyeGuessView::updateGuessVWithDicData(const fnd::Json& data, const std::string& guessID) {
    // A refusal carries "" or [] as its data: like a missing answer it changes nothing.
    if (!data.is_object()) return;
    const auto text = [&data](const char* key) { return stripNullWithString(data.value(key, fnd::Json())); };
    // The balance is updated even when no topic has the given id.
    if (userInfo_) userInfo_->infoGold = text("user_gold");
    for (const auto& element : elements_) {
        if (element->elementID != guessID) continue;
        element->elementTitle = text("title");
        element->elementGold = text("gold");
        element->elementNum = text("num");
        // The options are rebuilt against the topic's new coin total, so elementGold has to be
        // assigned before this call.
        element->elementItems = element->getGuessItemsWithArr(data.value("items", fnd::Json()), element->elementGold);
        break;
    }
    updateViews();
}

// Rebuilds everything from the stored state. With a signed-in header of 80 and a single topic of
// two options whose question is 20 high, the content ends at 145 and the total is 80 + 145 + 10 =
// 235.
void NeiyeGuessView::updateViews() {
    for (const auto& child : std::vector<std::shared_ptr<ui::View>>(subviews())) child->removeFromSuperview();
    setScrollsToTop(false);
    ui::bindBackgroundColor(sharedAs<NeiyeGuessView>(), "REPORT_TABLEBG");
    const double header = buildHeader();
    const double width = bounds().size.width;
    auto content = ui::View::create({kTopicsInset, header, width - 2 * kTopicsInset, 0});
    content->setBackgroundColor(gfx::Color::clear());
    addSubview(content);
    double y = 10;
    for (std::size_t index = 0; index < elements_.size(); ++index)
        y = buildTopic(*content, elements_[index], y, index + 1 == elements_.size());
    // The content view starts with height 0, because its height is known only after the last topic
    // has been placed.
    setHeight(*content, y);
    const double total = header + y + 10;
    // Here the flag picks which size receives the total: the scrollable content when true, the
    // view's own frame when false.
    if (noneScroll_) {
        setContentSize({width, total});
    } else {
        setHeight(*this, total);
    }
}

// Returns the y at which the topics start. A missing user line counts as signed out.
double NeiyeGuessView::buildHeader() {
    const double width = bounds().size.width;
    if (!userInfo_ || !userInfo_->infoIsLogin) {
        addTagButton(*this, "未使用QQ或者微博登录不能竞猜", kLoginCode, {0, 0, width, 30});
        return kSignedOutHeaderHeight;
    }
    auto avatar = ui::ImageView::create({10, 10, 60, 60});
    // Half of the 60 point side makes the picture a circle, and clipping is what cuts the image to
    // that shape.
    avatar->layer()->setCornerRadius(30);
    avatar->setClipsToBounds(true);
    imageWithUrlStr(avatar, userInfo_->infoIcon, gfx::ImageLibrary::shared().imageNamed("user_default1"));
    addSubview(avatar);
    // The name ends at width - 160, exactly where the left button starts: at width 320 it runs
    // from 80 to 160.
    auto name = QVLabel::create({80, 20, width - 240, 20});
    name->setText(userInfo_->infoName);
    addSubview(name);
    auto gold = ui::Label::create({80, 46, 200, 14});
    gold->setFont(AppConfig::sharedManager().fontNormalSystem());
    gold->setTextColor(stateGrey());
    gold->setText(userInfo_->infoGold);
    addSubview(gold);
    for (const auto& [title, tag, x] : {std::tuple{"竞猜排行", kBillboardCode, width - 80},
                                        std::tuple{"我的竞猜", kMyGuessCode, width - 160}}) {
        addTagButton(*this, title, tag, {x, 20, 70, 40})->layer()->setCornerRadius(5);
    }
    return kSignedInHeaderHeight;
}

// Places one topic from y downwards and returns the y for the next. Each part is positioned from
// the bottom of the one before, so the steps must stay in this order.
double NeiyeGuessView::buildTopic(ui::View& content, const std::shared_ptr<GuessElement>& element, double y, bool last) {
    const double contentWidth = content.bounds().size.width;
    auto question = QVLabel::create({10, y, contentWidth - 20, 0});
    question->setFont(AppConfig::sharedManager().fontNormalSystem());
    question->setNumberOfLines(0);
    question->setText(element->elementTitle);
    setHeight(*question, sizeOfLabel(*question).height);
    content.addSubview(question);
    y = bottom(*question) + 10;

    // The 30 covers both side margins and the gap between columns: a content width of 310 gives
    // columns of 140, at x 10 and 160.
    const double column = (contentWidth - 30) / 2;
    const std::weak_ptr<NeiyeGuessView> weakSelf = sharedAs<NeiyeGuessView>();
    const auto& items = element->elementItems;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const bool inRightColumn = index % 2 == 1;
        auto option = GuessItemView::create({inRightColumn ? 10 + column + kColumnGap : 10, y, column, GuessItemView::kHeight});
        option->creatGuessItemContentWithItem(
            items[index], element, [weakSelf](const std::shared_ptr<GuessItem>& item, const std::shared_ptr<GuessElement>& topic) {
                if (const auto self = weakSelf.lock()) self->itemTapped(item, topic);
            });
        content.addSubview(option);
        // Moves down only when a row is complete or the options run out. Three options thus take
        // two rows, or 150 points, and a topic without options adds nothing.
        if (inRightColumn || index + 1 == items.size()) y += GuessItemView::kHeight + kRowGap;
    }

    auto state = ui::Label::create({10, y, contentWidth, kStateLineHeight});
    state->setFont(AppConfig::sharedManager().fontSmallSystem());
    state->setTextColor(stateGrey());
    state->setText(stateText(*element));
    // The width is fitted to the text before the rules link is made, as the link starts at this
    // label's right edge.
    setWidth(*state, sizeOfLabelWid(*state).width + 10);
    content.addSubview(state);
    auto rule = addTagButton(content, "竞猜规则", kRuleCode, {right(*state), y, kRuleButtonWidth, kStateLineHeight});
    rule->setBackgroundColor(gfx::Color::clear());
    rule->setTitleColor(gfx::Color::rgb255(100, 178, 252), ui::ControlStates::Normal);
    rule->titleLabel()->setFont(AppConfig::sharedManager().fontNormalSystem());
    rule->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);

    y += kStateLineStep;
    // The last topic gets neither a separator nor the 10 points after it.
    if (last) return y;
    auto separator = ui::View::create({0, y, contentWidth, 0.5});
    separator->setBackgroundColor(gfx::Color::lightGray().withAlpha(0.5));
    content.addSubview(separator);
    return y + 10;
}

std::shared_ptr<ui::Button> NeiyeGuessView::addTagButton(ui::View& parent, const std::string& title, int tag,
                                                         const gfx::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setTag(tag);
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::white(1), ui::ControlStates::Normal);
    button->setBackgroundColor(headerBlue());
    // The handler holds the view weakly, since the view owns the button through its subviews, and
    // carries the tag by value.
    const std::weak_ptr<NeiyeGuessView> weakSelf = sharedAs<NeiyeGuessView>();
    button->addTarget(weakSelf, [weakSelf, tag] {
        if (const auto self = weakSelf.lock()) self->btnEvent(tag);
    }, ui::ControlEvent::TouchUpInside);
    parent.addSubview(button);
    return button;
}

// Affects only the buttons that exist now. updateViews creates visible ones again, so this has to
// be repeated after each build; signed out there are none to hide.
void NeiyeGuessView::hiddenGuessRankBtn() {
    for (const int tag : {kBillboardCode, kMyGuessCode}) {
        if (const auto button = buttonWithTag(tag)) button->setHidden(true);
    }
}

std::shared_ptr<ui::Button> NeiyeGuessView::buttonWithTag(int tag) const {
    // Looks at direct children only, so the rules links inside the content view are not found. A
    // child that shares the tag but is no button is passed over.
    for (const auto& child : subviews()) {
        if (child->tag() != tag) continue;
        if (auto button = std::dynamic_pointer_cast<ui::Button>(child)) return button;
    }
    return nullptr;
}

void NeiyeGuessView::btnEvent(int tag) {
    // Runs a copy, so the handler may set a new block during the call.
    if (const auto event = guessBtnEvent_) event(tag);
}

void NeiyeGuessView::itemTapped(const std::shared_ptr<GuessItem>& item, const std::shared_ptr<GuessElement>& element) {
    // Login is checked before the option, so a signed-out tap on a closed option also leads to the
    // login request instead of the toast.
    if (!userInfo_ || !userInfo_->infoIsLogin) {
        btnEvent(kLoginCode);
    } else if (item) {
        if (const auto pop = popBlock_) pop(userInfo_, item, element);
    } else {
        showToast("不能竞猜了");
    }
}

// elementIsCutOff matters only while the status is "normal"; other statuses have a fixed text, and
// unknown ones fall through to the last line.
std::string NeiyeGuessView::stateText(const GuessElement& element) {
    const std::string& status = element.elementStatus;
    if (status == "opened" || status == "re_opened") return "已开奖";
    if (status == "normal")
        return element.elementIsCutOff ? "已截止未开奖" : fnd::stringWithFormat("截止时间:%@", element.elementTerminaltime);
    if (status == "drop") return "流盘";
    if (status == "stop") return "已停止投注";
    return "不能投注";
}
