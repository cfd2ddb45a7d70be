#include "coins/NeiyeGuessView.h"

#include "platform/foundation/Json.h"

NeiyeGuessView::NeiyeGuessView() : data_(std::make_unique<fnd::Json>()) {}

NeiyeGuessView::~NeiyeGuessView() = default;

void NeiyeGuessView::creatViewWithDicData(const fnd::Json& data, ClickBlock clickBlock) {
    *data_ = data;
    clickBlock_ = std::move(clickBlock);
}
