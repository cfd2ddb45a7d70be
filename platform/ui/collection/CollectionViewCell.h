#pragma once

#include "platform/ui/collection/CollectionViewLayoutAttributes.h"
#include "platform/ui/core/View.h"

#include <memory>
#include <string>

namespace ui {

// A view of a collection view that can be reused by identifier (supplementary views such as
// section headers are these). Build with CollectionReusableView::create<T>(reuseIdentifier).
class CollectionReusableView : public View {
public:
    template <class T = CollectionReusableView>
    static std::shared_ptr<T> create(const std::string& reuseIdentifier) {
        auto view = View::make<T>(gfx::Rect{0, 0, 50, 50});
        view->setReuseIdentifier(reuseIdentifier);
        return view;
    }
    std::string className() const override { return "UICollectionReusableView"; }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    virtual void prepareForReuse() {}
    // Applies frame, alpha, hidden and transform; subclasses may read more.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

protected:
    friend class View;
    CollectionReusableView() = default;

private:
    std::string reuseIdentifier_;
};

// A cell: a content view, optional background and selected background views, and the
// selected and highlighted states.
class CollectionViewCell : public CollectionReusableView {
public:
    template <class T = CollectionViewCell>
    static std::shared_ptr<T> create(const std::string& reuseIdentifier) {
        return CollectionReusableView::create<T>(reuseIdentifier);
    }
    std::string className() const override { return "UICollectionViewCell"; }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    void prepareForReuse() override;
    void layoutSubviews() override;

protected:
    friend class View;
    CollectionViewCell() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    void updateBackground();

    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
