#pragma once

#include "platform/ui/core/View.h"

#include <memory>

class NeiyeCommentObj;

// One nested reply shown inside a comment row. So far it carries the reply it shows; drawing
// the reply comes with the comment page.
class QVCommentsView : public ui::View {
public:
    static std::shared_ptr<QVCommentsView> create(const gfx::Rect& frame = {}) { return make<QVCommentsView>(frame); }

    std::shared_ptr<NeiyeCommentObj> commentsObj;

protected:
    QVCommentsView() = default;
    friend class ui::View;
};
