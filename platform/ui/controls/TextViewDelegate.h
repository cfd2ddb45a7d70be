#pragma once

#include "platform/graphics/AttributedString.h"

#include <string>

namespace ui {

class TextView;

// A text view's delegate (held weakly); like TextFieldDelegate, the defaults are the
// platform's behaviour for an unanswered operation and the view always calls them.
class TextViewDelegate {
public:
    enum class Op {
        ShouldBeginEditing,
        DidBeginEditing,
        ShouldEndEditing,
        DidEndEditing,
        ShouldChangeTextInRangeReplacementText,
        DidChange,
        DidChangeSelection,
    };

    virtual ~TextViewDelegate() = default;
    virtual bool responds(Op) const { return false; }

    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // `range` in UTF-16 code units; the return key arrives here as "\n".
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView&, gfx::TextRange /*range*/,
                                                                const std::string& /*text*/) {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidChangeSelection(TextView&) {}
};

}  // namespace ui
