#pragma once

#include "platform/foundation/files/Archivable.h"

#include <memory>
#include <string>

// One channel label of the home bar: its title, where the editor last showed it and whether it
// may be moved (the forum label may not).
class KRTCustomLabelModel : public fnd::Archivable {
public:
    struct Position {
        long section = 0;
        long item = 0;
    };

    static std::shared_ptr<KRTCustomLabelModel> make(std::string title, bool canMove);

    fnd::Json encode() const override;
    static std::shared_ptr<KRTCustomLabelModel> decode(const fnd::Json& dictionary);

    std::string title;
    Position indexPath;
    bool canMove = true;
};
