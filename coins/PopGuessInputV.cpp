#include "coins/PopGuessInputV.h"

#include "coins/GuessElement.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "ui/ToastExtensions.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr double kPanelHeight = 170;
constexpr double kPanelMargin = 20;

// A stake of digits only (leading blanks allowed), none otherwise.
std::optional<std::int64_t> wholeCoins(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos || text.size() - first > 12) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::int64_t limitOf(const std::string& text, std::int64_t fallback) {
    return wholeCoins(text).value_or(fallback);
}

}  // namespace

std::shared_ptr<PopGuessInputV> PopGuessInputV::popGuessHeadTitle(const std::string& title,
                                                                  const std::shared_ptr<GuessElement>& element,
                                                                  const std::shared_ptr<GuessItem>& item,
                                                                  const std::shared_ptr<ui::View>& atView,
                                                                  Completion completion) {
    const gfx::Rect cover = atView ? atView->bounds() : gfx::Rect{};
    auto pop = make<PopGuessInputV>(cover);
    pop->element_ = element;
    pop->item_ = item;
    pop->completion_ = std::move(completion);
    pop->build(title);
    if (atView) atView->addSubview(pop);
    return pop;
}

void PopGuessInputV::build(const std::string& title) {
    setBackgroundColor(gfx::Color::white(0, 0.4));
    const double width = std::max(0.0, bounds().size.width - 2 * kPanelMargin);
    auto panel = ui::View::create({kPanelMargin, (bounds().size.height - kPanelHeight) / 2, width, kPanelHeight});
    panel->setBackgroundColor(gfx::Color::white(1));
    titleLabel = ui::Label::create({10, 10, width - 20, 20});
    titleLabel->setText(title);
    titleLabel->setFont(gfx::Font::systemFont(15));
    numberField = ui::TextField::create({10, 40, width - 20, 40});
    numberField->setPlaceholder("输入你投注的金币");
    hintLabel = ui::Label::create({10, 90, width - 20, 20});
    hintLabel->setFont(gfx::Font::systemFont(12));
    const std::string least = element_ ? element_->elementMingold : "";
    const std::string most = element_ ? element_->elementMaxgold : "";
    hintLabel->setText(fnd::stringWithFormat("最少投注%@,最多投注%@", least, most));
    const std::weak_ptr<PopGuessInputV> weakSelf = sharedAs<PopGuessInputV>();
    cancelButton = ui::Button::create(gfx::Rect{0, kPanelHeight - 44, width / 2, 44});
    cancelButton->setTitle("取消", ui::ControlStates::Normal);
    cancelButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->close();
    }, ui::ControlEvent::TouchUpInside);
    submitButton = ui::Button::create(gfx::Rect{width / 2, kPanelHeight - 44, width / 2, 44});
    submitButton->setTitle("确定", ui::ControlStates::Normal);
    submitButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->submit();
    }, ui::ControlEvent::TouchUpInside);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{titleLabel, numberField, hintLabel,
                                                                             cancelButton, submitButton})
        panel->addSubview(part);
    addSubview(panel);
}

void PopGuessInputV::submit() {
    const std::string text = numberField->text();
    const auto coins = wholeCoins(text);
    const std::int64_t least = element_ ? limitOf(element_->elementMingold, 0) : 0;
    const std::int64_t most = element_ ? limitOf(element_->elementMaxgold, INT64_MAX) : INT64_MAX;
    if (!coins || *coins < least || *coins <= 0) {
        showToast("您投注的金币不足");
        return;
    }
    if (*coins > most) {
        showToast("您投注的金币太多了");
        return;
    }
    const auto completion = completion_;
    const auto item = item_;
    close();
    if (completion) completion(item, std::to_string(*coins));
}

void PopGuessInputV::close() {
    completion_ = nullptr;
    removeFromSuperview();
}
