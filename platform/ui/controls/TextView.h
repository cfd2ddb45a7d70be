#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/controls/TextInputTypes.h"
#include "platform/ui/controls/TextViewDelegate.h"
#include "platform/ui/core/View.h"

#include <memory>
#include <string>

namespace ui {

// Posted (sender: the view; object: std::shared_ptr<TextView>).
inline constexpr const char* kTextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

// An editable text of several lines (see platform/ui/README.md, "Text input"). Editing starts
// with a tap or becomeFirstResponder and ends with resignFirstResponder, with the delegate's
// consent, the begin and end notifications and the keyboard, as for TextField. Each typed
// change asks textViewShouldChangeTextInRangeReplacementText, then changes the text and calls
// textViewDidChangeSelection and textViewDidChange before posting
// kTextViewTextDidChangeNotification; the return key types "\n". Setting the text in code
// calls and posts nothing.
//
// The text is laid out inside textContainerInset (8 points top and bottom) and a line
// fragment padding of 5 points on each side; contentSize is the bounds' width by the text's
// height (at least one line) plus the container insets.
class TextView : public View {
public:
    static constexpr double kLineFragmentPadding = 5;

    static std::shared_ptr<TextView> create(const gfx::Rect& frame = {}) { return make<TextView>(frame); }

    std::string className() const override { return "UITextView"; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool on) { enablesReturnKeyAutomatically_ = on; }

    // Scrolling properties of the text area.
    gfx::EdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(const gfx::EdgeInsets& insets);
    gfx::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const gfx::EdgeInsets& insets) { contentInset_ = insets; }
    gfx::Point contentOffset() const { return contentOffset_; }
    void setContentOffset(gfx::Point offset);
    gfx::Size contentSize() const;
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontalIndicator_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVerticalIndicator_ = on; }

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }
    gfx::TextRange selectedRange() const { return selection_; }
    void setSelectedRange(gfx::TextRange range);

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Typing drivers, as for TextField.
    bool replaceTextInRange(gfx::TextRange range, const std::string& replacement);
    bool insertText(const std::string& text);
    bool typeText(const std::string& text);
    bool deleteBackward();
    // Types "\n"; true when it was accepted.
    bool pressReturn();

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

    // A tap (a touch that lifts within 10 points of where it went down) begins editing.
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void willMoveToWindow(const std::shared_ptr<Window>& newWindow) override;

protected:
    friend class View;
    TextView() = default;

private:
    double textWidth(double boundsWidth) const;
    double textHeight(double boundsWidth) const;
    void endEditing();
    void post(const char* name);

    std::string text_;
    gfx::Font font_ = gfx::Font::systemFont(12);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    bool editable_ = true;
    bool selectable_ = true;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool enablesReturnKeyAutomatically_ = false;
    gfx::EdgeInsets textContainerInset_{8, 0, 8, 0};
    gfx::EdgeInsets contentInset_;
    gfx::Point contentOffset_;
    bool scrollEnabled_ = true;
    bool scrollsToTop_ = true;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    std::weak_ptr<TextViewDelegate> delegate_;
    bool editing_ = false;
    gfx::TextRange selection_;
    gfx::Point touchStart_;
    bool touchIsTap_ = false;
};

}  // namespace ui
