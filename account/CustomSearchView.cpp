#include "account/CustomSearchView.h"

#include "core/ImageExtensions.h"
#include "platform/ui/controls/SearchBar.h"

std::shared_ptr<CustomSearchView> CustomSearchView::create(double width) {
    auto view = make<CustomSearchView>({0, 0, width - 20, kHeight});
    view->setBackgroundColor(gfx::Color::rgb255(220, 220, 220));
    auto bar = ui::SearchBar::create({5, 7, width - 30, 30});
    bar->setPlaceholder("请输入城市名称/拼音");
    // A clear picture in the bar's size, so that the grey band shows through.
    bar->setBackgroundImage(imageFromContextWithColor(gfx::Color::clear(), {width - 30, 30}));
    bar->setDelegate(view->sharedAs<ui::SearchBarDelegate>());
    view->addSubview(bar);
    view->searchBar_ = bar;
    return view;
}

void CustomSearchView::tell(CustomSearchViewDelegate::Op op, const std::string& text) {
    const auto target = delegate();
    if (!target || !target->responds(op)) return;
    switch (op) {
    case CustomSearchViewDelegate::Op::SearchBeginEditing: target->searchBeginEditing(); break;
    case CustomSearchViewDelegate::Op::DidSelectCancelBtn: target->didSelectCancelBtn(); break;
    case CustomSearchViewDelegate::Op::SearchString: target->searchString(text); break;
    }
}

bool CustomSearchView::responds(ui::SearchBarDelegate::Op op) const {
    using Op = ui::SearchBarDelegate::Op;
    return op == Op::TextDidBeginEditing || op == Op::TextDidChange || op == Op::CancelButtonClicked ||
           op == Op::SearchButtonClicked;
}

void CustomSearchView::searchBarTextDidBeginEditing(ui::SearchBar& bar) {
    const std::string text = bar.text();
    if (text.empty())
        tell(CustomSearchViewDelegate::Op::SearchBeginEditing);
    else
        tell(CustomSearchViewDelegate::Op::SearchString, text);
}

void CustomSearchView::searchBarTextDidChange(ui::SearchBar&, const std::string& searchText) {
    tell(CustomSearchViewDelegate::Op::SearchString, searchText);
}

void CustomSearchView::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    bar.setText("");
    tell(CustomSearchViewDelegate::Op::DidSelectCancelBtn);
}
