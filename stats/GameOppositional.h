#pragma once

#include "platform/ui/core/View.h"
#include "platform/ui/table/IndexPath.h"

#include <memory>
#include <vector>

class GameOppositional;

// What a knockout bracket asks of its owner: stages (optional, 1 when not answered), entries per
// stage and the view of each entry.
class GameOppositionalDataSource {
public:
    enum class Op { NumberOfSectionsInOppositionalView };
    virtual ~GameOppositionalDataSource() = default;
    virtual bool responds(Op) const { return true; }
    virtual long numberOfSectionsInOppositionalView(GameOppositional& /*view*/) { return 1; }
    virtual long oppositionalViewNumberOfRowsInSection(GameOppositional& view, long section) = 0;
    virtual std::shared_ptr<ui::View> oppositionalViewColumnForRowAtIndexPath(GameOppositional& view,
                                                                              const ui::IndexPath& indexPath) = 0;
};

// The bracket never calls its delegate.
class GameOppositionalDelegate {
public:
    virtual ~GameOppositionalDelegate() = default;
};

// A knockout bracket: stage 0 stacked down the left edge, each later stage one column further
// right with every entry centred between the pair of entries before it. The bracket is built
// from the data source on reloadData (once per change of the data).
class GameOppositional : public ui::View {
public:
    static std::shared_ptr<GameOppositional> create(const gfx::Rect& frame = {}) { return make<GameOppositional>(frame); }
    std::string className() const override { return "GameOppositional"; }

    // Removes the entries built before and builds every stage again.
    void reloadData();
    // Builds one stage from the centres of the previous one; returns the centres for the next.
    std::vector<double> oppositionalCreateViewsWithSection(long section, const std::vector<double>& verticals);

    std::weak_ptr<GameOppositionalDataSource> dataSource;
    std::weak_ptr<GameOppositionalDelegate> delegate;

    static constexpr double kEntrySize = 40;

protected:
    friend class ui::View;
    GameOppositional() = default;

private:
    std::vector<std::shared_ptr<ui::View>> entries_;
};
