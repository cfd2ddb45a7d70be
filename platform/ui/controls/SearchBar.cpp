/*
 * Builds a search bar out of a text field and a cancel button, and reports what happens in them to
 * one delegate. Field events arrive by two paths: FieldDelegate forwards the editing questions and
 * reports, while an EditingChanged target leads to textDidChange(). The bar owns both subviews,
 * and the callbacks they hold refer back to it weakly. Text, keyboard and first responder calls
 * pass straight to the field, so initWithFrame() must have run before any of them.
 */
#include "platform/ui/controls/SearchBar.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"

namespace ui {

namespace {

constexpr double kMargin = 8;
constexpr double kFieldHeight = 28;
constexpr double kCancelSpacing = 8;
const gfx::Color kDefaultBarColor = gfx::Color::fromHex(0xC9C9CE);

}  // namespace

// Turns the field's delegate calls into the bar's.
class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    explicit FieldDelegate(std::weak_ptr<SearchBar> bar) : bar_(std::move(bar)) {}

    // Accepts every Op and forwards without consulting SearchBarDelegate::responds(); methods the
    // bar's delegate doesn't override answer with their defaults.
    bool responds(Op) const override { return true; }
    bool textFieldShouldBeginEditing(TextField&) override {
        return ask([](SearchBarDelegate& d, SearchBar& b) { return d.searchBarShouldBeginEditing(b); });
    }
    void textFieldDidBeginEditing(TextField&) override {
        tell([](SearchBarDelegate& d, SearchBar& b) { d.searchBarTextDidBeginEditing(b); });
    }
    bool textFieldShouldEndEditing(TextField&) override {
        return ask([](SearchBarDelegate& d, SearchBar& b) { return d.searchBarShouldEndEditing(b); });
    }
    void textFieldDidEndEditing(TextField&) override {
        tell([](SearchBarDelegate& d, SearchBar& b) { d.searchBarTextDidEndEditing(b); });
    }
    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField&, gfx::TextRange range,
                                                                 const std::string& text) override {
        return ask([&](SearchBarDelegate& d, SearchBar& b) {
            return d.searchBarShouldChangeTextInRangeReplacementText(b, range, text);
        });
    }
    bool textFieldShouldReturn(TextField& field) override {
        // The search key is disabled while the field is empty, as the platform's keyboard does.
        if (field.text().empty()) return false;
        tell([](SearchBarDelegate& d, SearchBar& b) { d.searchBarSearchButtonClicked(b); });
        return true;
    }

private:
    // The answer is true when the bar is gone or has no delegate, so a bar without one permits
    // editing. The two locked pointers keep bar and delegate alive during the call.
    template <typename F>
    bool ask(F&& question) {
        auto bar = bar_.lock();
        auto d = bar ? bar->delegate() : nullptr;
        return !d || question(*d, *bar);
    }
    // Same lookup as ask(), but a report with nobody to receive it is dropped.
    template <typename F>
    void tell(F&& report) {
        auto bar = bar_.lock();
        if (auto d = bar ? bar->delegate() : nullptr) report(*d, *bar);
    }
    std::weak_ptr<SearchBar> bar_;
};

SearchBar::~SearchBar() = default;

void SearchBar::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    // Handlers capture this weak pointer because the bar owns the field and button that store
    // them. A strong capture would make a cycle and the bar would never be destroyed.
    std::weak_ptr<SearchBar> weak = sharedAs<SearchBar>();
    field_ = TextField::create();
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field_->setFont(gfx::Font::systemFont(14));
    // The member keeps this object alive as long as the bar, whatever hold the field itself takes
    // on it.
    fieldDelegate_ = std::make_shared<FieldDelegate>(weak);
    field_->setDelegate(fieldDelegate_);
    field_->addTarget(weak, std::function<void()>([weak] {
                          if (auto self = weak.lock()) self->textDidChange();
                      }),
                      ControlEvent::EditingChanged);
    addSubview(field_);

    cancelButton_ = Button::create(ButtonType::System);
    cancelButton_->setTitle("取消", ControlStates::Normal);
    cancelButton_->setHidden(true);
    cancelButton_->addTarget(weak, std::function<void()>([weak] {
                                 // Strong for the whole call, so the bar survives a delegate that
                                 // lets go of it while handling the cancel.
                                 auto self = weak.lock();
                                 if (auto d = self ? self->delegate() : nullptr) d->searchBarCancelButtonClicked(*self);
                             }),
                             ControlEvent::TouchUpInside);
    addSubview(cancelButton_);
}

std::string SearchBar::text() const { return field_->text(); }

void SearchBar::setText(const std::string& text) {
    // Stops a loop: a delegate that writes adjusted text back from searchBarTextDidChange gets one
    // more report, and writing the same text again ends here.
    if (text == field_->text()) return;
    field_->setText(text);
    textDidChange();
}

void SearchBar::textDidChange() {
    // The delegate may release the last other owner of the bar, so a strong reference is held
    // until the call returns. lock() gives null where shared_from_this() would throw if no owner
    // exists.
    const auto keepAlive = weak_from_this().lock();
    if (auto d = delegate()) d->searchBarTextDidChange(*this, field_->text());
}

std::optional<std::string> SearchBar::placeholder() const { return field_->placeholder(); }

void SearchBar::setPlaceholder(std::optional<std::string> placeholder) { field_->setPlaceholder(std::move(placeholder)); }

void SearchBar::setShowsCancelButton(bool show) {
    showsCancelButton_ = show;
    cancelButton_->setHidden(!show);
    // The field's width depends on whether the button is shown, so hiding or showing it needs a
    // new layout.
    setNeedsLayout();
}

void SearchBar::setShowsCancelButton(bool show, bool /*animated*/) { setShowsCancelButton(show); }

void SearchBar::setBarTintColor(std::optional<gfx::Color> color) {
    barTintColor_ = color;
    setNeedsDisplay();
}

void SearchBar::setBackgroundImage(gfx::Image image) {
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}

void SearchBar::setSearchFieldBackgroundImage(gfx::Image image, ControlState state) {
    // Every state's image is kept for reading back, but just the Normal and Disabled ones are
    // handed to the field.
    fieldBackgrounds_[state] = image;
    if (state == ControlStates::Normal) field_->setBackground(image);
    if (state == ControlStates::Disabled) field_->setDisabledBackground(image);
}

// Gives a null image for a state that was never set; it doesn't fall back to the Normal one.
gfx::Image SearchBar::searchFieldBackgroundImageForState(ControlState state) const {
    const auto it = fieldBackgrounds_.find(state);
    return it == fieldBackgrounds_.end() ? gfx::Image() : it->second;
}

KeyboardType SearchBar::keyboardType() const { return field_->keyboardType(); }
void SearchBar::setKeyboardType(KeyboardType type) { field_->setKeyboardType(type); }
ReturnKeyType SearchBar::returnKeyType() const { return field_->returnKeyType(); }
void SearchBar::setReturnKeyType(ReturnKeyType type) { field_->setReturnKeyType(type); }

bool SearchBar::becomeFirstResponder() { return field_->becomeFirstResponder(); }

bool SearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }

bool SearchBar::isFirstResponder() const { return field_->isFirstResponder(); }

// Works from the right edge inwards. In a 320 by 44 bar with a button 40 wide, the button starts
// at x 272, right drops to 264, and the field runs from 8 to 264. Both are 28 high and start at y
// 8.
void SearchBar::layoutSubviews() {
    View::layoutSubviews();
    const gfx::Rect b = bounds();
    double right = b.maxX() - kMargin;
    if (showsCancelButton_) {
        const gfx::Size size = cancelButton_->sizeThatFits({});
        cancelButton_->setFrame({right - size.width, b.midY() - kFieldHeight / 2, size.width, kFieldHeight});
        right -= size.width + kCancelSpacing;
    }
    // A bar too narrow for margins and button gets a field of width 0 instead of a negative one.
    field_->setFrame({b.minX() + kMargin, b.midY() - kFieldHeight / 2, std::max(0.0, right - b.minX() - kMargin),
                      kFieldHeight});
}

void SearchBar::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    // A background image replaces the colour fill altogether, so barTintColor_ has no effect while
    // one is set.
    if (!backgroundImage_.isNull()) {
        context.drawImage(backgroundImage_, bounds());
        return;
    }
    context.setFillColor(barTintColor_.value_or(kDefaultBarColor));
    context.fillRect(bounds());
}

}  // namespace ui
