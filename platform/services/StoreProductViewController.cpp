/*
 * Asks the shared store whether an item's product page loads and reports the answer in a later
 * turn of the main loop.
 */
#include "platform/services/StoreProductViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/Store.h"

namespace svc {

void StoreProductViewController::loadProduct(const std::string& itemIdentifier, LoadCompletion completion) {
    itemIdentifier_ = itemIdentifier;
    Store::shared().recordProductPageLoad(itemIdentifier);
    const auto error = Store::shared().productPageAnswer(itemIdentifier);
    // A weak reference keeps a pending load from prolonging the controller's life; the completion
    // runs even when the controller is gone, and after loaded_ is updated.
    auto weak = weakAs<StoreProductViewController>();
    fnd::RunLoop::main().post([weak, error, completion = std::move(completion)] {
        if (const auto self = weak.lock()) self->loaded_ = !error;
        if (completion) completion(!error, error);
    });
}

void StoreProductViewController::finishForTesting() {
    if (const auto target = delegate_.lock()) target->productViewControllerDidFinish(*this);
}

}  // namespace svc
