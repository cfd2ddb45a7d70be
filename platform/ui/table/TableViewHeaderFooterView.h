#pragma once

#include "platform/ui/core/View.h"

#include <memory>
#include <string>

namespace ui {

class Label;

// A section header or footer that can be reused by identifier. The table also uses one to
// show a section's title (its textLabel holds the title). Subclasses add subviews to
// contentView() in an initWithReuseIdentifier override (call the base first).
class TableViewHeaderFooterView : public View {
public:
    template <class T = TableViewHeaderFooterView>
    static std::shared_ptr<T> create(const std::string& reuseIdentifier) {
        auto view = View::make<T>(gfx::Rect{0, 0, 320, 22});
        view->initWithReuseIdentifier(reuseIdentifier);
        return view;
    }
    std::string className() const override { return "UITableViewHeaderFooterView"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    virtual void prepareForReuse() {}
    void layoutSubviews() override;

protected:
    friend class View;
    TableViewHeaderFooterView() = default;
    void initWithFrame(const gfx::Rect& frame) override;
    virtual void initWithReuseIdentifier(const std::string& reuseIdentifier);

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
};

}  // namespace ui
