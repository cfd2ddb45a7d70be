#pragma once

#include "platform/graphics/AttributedString.h"

#include <string>

namespace ui {

class TextField;

// A text field's delegate (held weakly). Every operation has a default body giving the
// platform's behaviour for a delegate that does not answer it, and the field always calls it;
// responds() tells which ones an implementation answers.
class TextFieldDelegate {
public:
    enum class Op {
        ShouldBeginEditing,
        DidBeginEditing,
        ShouldEndEditing,
        DidEndEditing,
        ShouldChangeCharactersInRangeReplacementString,
        ShouldClear,
        ShouldReturn,
    };

    virtual ~TextFieldDelegate() = default;
    virtual bool responds(Op) const { return false; }

    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // `range` in UTF-16 code units of the current text; false keeps the text unchanged.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField&, gfx::TextRange /*range*/,
                                                                         const std::string& /*string*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

}  // namespace ui
