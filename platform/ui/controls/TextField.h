#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/TextFieldDelegate.h"
#include "platform/ui/controls/TextInputTypes.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class Button;

// Posted (sender: the field; object: std::shared_ptr<TextField>).
inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

// A one-line editable text (see platform/ui/README.md, "Text input").
//
// Editing: a tap on the field (or becomeFirstResponder) asks the delegate whether to begin;
// the field then becomes the one first responder, tells its delegate, sends EditingDidBegin,
// posts kTextFieldTextDidBeginEditingNotification and brings up the keyboard. Ending
// (resignFirstResponder, or another input taking over) asks the delegate whether to end, then
// tells it, sends EditingDidEnd, posts the end notification and hides the keyboard unless
// another input took over.
//
// Typing drivers (tests, the desktop window) work while editing: each change asks the
// delegate first (range and replacement), then changes the text, sends EditingChanged and
// posts kTextFieldTextDidChangeNotification. Setting the text in code does none of that.
// Return asks textFieldShouldReturn; when it agrees the field sends EditingDidEndOnExit and,
// when that event has actions, resigns.
class TextField : public Control {
public:
    static std::shared_ptr<TextField> create(const gfx::Rect& frame = {}) { return make<TextField>(frame); }

    std::string className() const override { return "UITextField"; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Setting the plain placeholder drops an attributed one and the other way round.
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> placeholder);
    const std::optional<gfx::AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::optional<gfx::AttributedString> placeholder);

    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    const gfx::Image& background() const { return background_; }
    void setBackground(gfx::Image image);
    const gfx::Image& disabledBackground() const { return disabledBackground_; }
    void setDisabledBackground(gfx::Image image);

    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);
    // The clear button (a subview, shown by clearButtonMode while there is text).
    const std::shared_ptr<Button>& clearButton() const { return clearButton_; }

    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool on) { clearsOnBeginEditing_ = on; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool on);
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    // On: the return key does nothing while the text is empty.
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool on) { enablesReturnKeyAutomatically_ = on; }
    TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(TextAutocapitalizationType type) { autocapitalization_ = type; }
    TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(TextAutocorrectionType type) { autocorrection_ = type; }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }
    // The insertion point or selection, in UTF-16 code units (the end of the text by default).
    gfx::TextRange selectedRange() const { return selection_; }
    void setSelectedRange(gfx::TextRange range);

    // First responder.
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    // A single tap on the field starts editing even where an ancestor has a tap recogniser.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        return !isAncestorSingleTap(recognizer);
    }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Typing drivers; false when not editing, when the delegate refuses or the range is bad.
    bool replaceCharactersInRange(gfx::TextRange range, const std::string& replacement);
    // Replaces the selection (an input method committing a word, a paste).
    bool insertText(const std::string& text);
    // One character at a time, as keys are pressed; true when every one was accepted.
    bool typeText(const std::string& text);
    bool deleteBackward();
    // True when the delegate agreed to return.
    bool pressReturn();
    // The clear button's tap: asks textFieldShouldClear, then empties the text.
    bool clearText();

    // Layout, overridable (bounds coordinates).
    virtual gfx::Rect borderRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect textRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect placeholderRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect editingRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect clearButtonRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect leftViewRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect rightViewRectForBounds(const gfx::Rect& bounds) const;
    // Draws the text (or the placeholder in 70 % grey) in `rect`, vertically centred.
    virtual void drawTextInRect(gfx::DrawingContext& context, const gfx::Rect& rect);
    virtual void drawPlaceholderInRect(gfx::DrawingContext& context, const gfx::Rect& rect);

    void layoutSubviews() override;
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;
    gfx::Size sizeThatFits(gfx::Size size) const override;

    void endTrackingWithTouch(Touch* touch, const Event* event) override;
    void willMoveToWindow(const std::shared_ptr<Window>& newWindow) override;

protected:
    friend class View;
    TextField() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    bool shows(TextFieldViewMode mode) const;
    bool showsClearButton() const;
    void endEditing(bool askDelegate);
    void textChanged();
    void post(const char* name);

    std::string text_;
    std::optional<std::string> placeholder_;
    std::optional<gfx::AttributedString> attributedPlaceholder_;
    gfx::Font font_ = gfx::Font::systemFont(17);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    gfx::Image background_;
    gfx::Image disabledBackground_;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> leftView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    std::shared_ptr<Button> clearButton_;
    bool clearsOnBeginEditing_ = false;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool enablesReturnKeyAutomatically_ = false;
    TextAutocapitalizationType autocapitalization_ = TextAutocapitalizationType::Sentences;
    TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool editing_ = false;
    gfx::TextRange selection_;
};

}  // namespace ui
