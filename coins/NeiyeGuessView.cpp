#include "coins/NeiyeGuessView.h"

#include "coins/CoinUserInfo.h"
#include "coins/GuessElement.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

#include <algorithm>

namespace {

constexpr double kGuessRowHeight = 36;
constexpr double kGuessEdge = 10;
constexpr double kGuessHeaderHeight = 80;
gfx::Color buttonBlue() { return gfx::Color::rgb255(103, 178, 250); }

}  // namespace

NeiyeGuessView::NeiyeGuessView() : data_(std::make_unique<fnd::Json>()) {}

NeiyeGuessView::~NeiyeGuessView() = default;

void NeiyeGuessView::creatViewWithDicData(const fnd::Json& data, ClickBlock clickBlock) {
    *data_ = data;
    clickBlock_ = std::move(clickBlock);
    rebuild();
}

void NeiyeGuessView::updateGuessVWithDicData(const fnd::Json& data, const std::string& guessID) {
    if (!data.is_object() || !data_->is_object()) return;
    auto& root = *data_;
    if (root.contains("userinfo") && root["userinfo"].is_object())
        root["userinfo"]["gold"] = stripNullWithString(data.value("user_gold", fnd::Json()));
    if (root.contains("guess") && root["guess"].is_array()) {
        for (auto& topic : root["guess"]) {
            if (!topic.is_object() || stripNullWithString(topic.value("id", fnd::Json())) != guessID) continue;
            for (const char* key : {"title", "gold", "num", "items"}) {
                if (data.contains(key)) topic[key] = data[key];
            }
        }
    }
    rebuild();
}

std::shared_ptr<ui::Button> NeiyeGuessView::addCodeButton(const std::string& title, int code, const gfx::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setTag(code);
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::white(1), ui::ControlStates::Normal);
    button->setBackgroundColor(buttonBlue());
    const std::weak_ptr<NeiyeGuessView> weakSelf = sharedAs<NeiyeGuessView>();
    button->addTarget(weakSelf, [weakSelf, code] {
        if (const auto self = weakSelf.lock()) self->buttonTapped(code);
    }, ui::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

double NeiyeGuessView::buildUserLine() {
    const double width = bounds().size.width;
    const fnd::Json userInfo = data_->is_object() ? data_->value("userinfo", fnd::Json()) : fnd::Json();
    const auto user = BaseObject::create<CoinUserInfo>(userInfo);
    if (user->infoIsLogin) {
        auto name = ui::Label::create({kGuessEdge, 20, width / 2, 20});
        name->setText(user->infoName);
        auto gold = ui::Label::create({kGuessEdge, 46, width / 2, 14});
        gold->setFont(gfx::Font::systemFont(12));
        gold->setText(user->infoGold);
        addSubview(name);
        addSubview(gold);
        addCodeButton("竞猜排行", kBillboardCode, {width - 80, 20, 70, 40});
        addCodeButton("我的竞猜", kMyGuessCode, {width - 160, 20, 70, 40});
    } else {
        addCodeButton("登录", kLoginCode, {width - 80, 20, 70, 40});
    }
    addCodeButton("规则", kRuleCode, {width - 240, 20, 70, 40});
    return kGuessHeaderHeight;
}

void NeiyeGuessView::rebuild() {
    const auto children = subviews();
    for (const auto& child : children) child->removeFromSuperview();
    elements_.clear();
    double top = buildUserLine();
    const double width = bounds().size.width;
    const fnd::Json topics = data_->is_object() ? data_->value("guess", fnd::Json::array()) : fnd::Json::array();
    if (!topics.is_array()) return;
    const std::weak_ptr<NeiyeGuessView> weakSelf = sharedAs<NeiyeGuessView>();
    for (const auto& topic : topics) {
        if (!topic.is_object()) continue;
        auto element = BaseObject::create<GuessElement>(topic);
        auto title = ui::Label::create({kGuessEdge, top, width - 2 * kGuessEdge, kGuessRowHeight});
        title->setText(element->elementTitle);
        addSubview(title);
        top += kGuessRowHeight;
        const double itemWidth = element->elementItems.empty()
                                     ? 0
                                     : (width - kGuessEdge) / static_cast<double>(element->elementItems.size());
        double x = kGuessEdge;
        for (const auto& item : element->elementItems) {
            auto button = ui::Button::create(gfx::Rect{x, top, itemWidth - kGuessEdge, kGuessRowHeight - 4});
            button->setTitle(item->itemOptName + " " + item->itemOdds, ui::ControlStates::Normal);
            button->setTitleColor(gfx::Color::white(0.2), ui::ControlStates::Normal);
            button->setEnabled(item->itemEnable);
            const std::weak_ptr<GuessItem> weakItem = item;
            const std::weak_ptr<GuessElement> weakElement = element;
            button->addTarget(weakSelf, [weakSelf, weakItem, weakElement] {
                const auto self = weakSelf.lock();
                if (self) self->answerTapped(weakItem.lock(), weakElement.lock());
            }, ui::ControlEvent::TouchUpInside);
            addSubview(button);
            x += itemWidth;
        }
        top += kGuessRowHeight;
        elements_.push_back(std::move(element));
    }
    const gfx::Rect now = frame();
    setFrame({now.origin.x, now.origin.y, now.size.width, std::max(now.size.height, top + kGuessEdge)});
}

std::shared_ptr<ui::Button> NeiyeGuessView::buttonWithCode(int code) const {
    for (const auto& child : subviews()) {
        if (child->tag() == code) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(child)) return button;
        }
    }
    return nullptr;
}

void NeiyeGuessView::buttonTapped(int code) {
    if (const auto event = guessBtnEvent_) event(code);
}

void NeiyeGuessView::answerTapped(const std::shared_ptr<GuessItem>& item, const std::shared_ptr<GuessElement>& element) {
    if (!item || !element) return;
    const fnd::Json userInfo = data_->is_object() ? data_->value("userinfo", fnd::Json()) : fnd::Json();
    if (!BaseObject::create<CoinUserInfo>(userInfo)->infoIsLogin) {
        buttonTapped(kLoginCode);
        return;
    }
    if (const auto pop = popBlock_) pop(userInfo);
    if (const auto click = clickBlock_) click(userInfo, item, element);
}
