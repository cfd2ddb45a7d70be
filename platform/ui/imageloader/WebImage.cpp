/*
 * Ties picture loads to views through one table, keyed by the view's address and a slot. A request
 * cancels the slot's earlier load, shows the placeholder and starts a new load, whose result is
 * applied only if the view still lives and the load is still the table's entry. Views do not clean
 * up after themselves here: entries of dead views are swept out when the next load starts.
 */
#include "platform/ui/imageloader/WebImage.h"

#include "platform/ui/animation/Transition.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"

#include <map>
#include <utility>

namespace ui {

namespace {

// An image view shows one picture and needs one fixed slot; a button uses the value of each state
// as the slot, so its states load independently.
constexpr long kImageViewSlot = -1;

// The load each view (and button state) last asked for.
struct ViewLoad {
    // The key is a bare address, which a new view may reuse after the old one is gone; this
    // pointer tells whether the view that asked still exists.
    std::weak_ptr<View> view;
    std::shared_ptr<ImageLoadOperation> operation;
    // Stays after the load has finished, so imageUrlOf() keeps answering.
    std::string url;
};

using LoadKey = std::pair<const View*, long>;

std::map<LoadKey, ViewLoad>& loads() {
    static std::map<LoadKey, ViewLoad> table;
    return table;
}

bool isCurrent(const LoadKey& key, const ImageLoadOperation* operation) {
    const auto found = loads().find(key);
    return found != loads().end() && found->second.operation.get() == operation;
}

void cancelKey(const LoadKey& key) {
    const auto found = loads().find(key);
    if (found == loads().end()) return;
    // Held here so the operation survives the erase; the entry is gone from the table by the time
    // the load is cancelled.
    const auto operation = found->second.operation;
    loads().erase(found);
    if (operation) operation->cancel();
}

std::string urlOf(const LoadKey& key) {
    const auto found = loads().find(key);
    // An expired view means the entry belongs to an earlier object at the same address, so its URL
    // is not reported.
    if (found == loads().end() || found->second.view.expired()) return {};
    return found->second.url;
}

void fadeIn(View& view) {
    auto transition = Transition::animation();
    transition->type = kTransitionFade;
    transition->duration = kImageFadeInDuration;
    view.layer()->addAnimation(transition, kTransitionKey);
}

// Starts a load for `key`; `apply` sets the picture on the still-living view.
void startLoad(const std::shared_ptr<View>& view, long slot, const std::string& url, ImageLoadOptions options,
               ImageLoadProgress progress, ImageLoadCompletion completion, std::shared_ptr<ImageManager> manager,
               std::function<void(View&, const gfx::Image&)> apply) {
    const LoadKey key{view.get(), slot};
    cancelKey(key);
    // Sweeping does not cancel: a load for a dead view may still fill the caches, but its callback
    // stops at the weak pointer.
    std::erase_if(loads(), [](const auto& item) { return item.second.view.expired(); });
    if (!manager) manager = ImageManager::shared();
    std::weak_ptr<View> weakView = view;
    // Lets the callback know its own operation, whose address exists only once loadImage() has
    // returned; until then it holds null.
    auto operationSlot = std::make_shared<const ImageLoadOperation*>(nullptr);
    auto operation = manager->loadImage(
        url, options, std::move(progress),
        [weakView, key, operationSlot, options, completion = std::move(completion),
         apply = std::move(apply)](const ImageLoadResult& result) {
            const auto strong = weakView.lock();
            if (!strong) return;
            // A memory hit is delivered before the operation is registered.
            const bool current = *operationSlot == nullptr || isCurrent(key, *operationSlot);
            // A later request for the same slot has taken over, so neither the picture nor the
            // caller's completion is used.
            if (!current) return;
            if (!result.image.isNull()) {
                // With FadeIn, a disk hit (1) or a download (4) fades, and a memory hit (2)
                // appears at once. The transition is added before the picture changes.
                const bool fade = (options & ImageLoadOption::FadeIn) && result.cacheType != ImageCacheType::memory;
                if (fade) fadeIn(*strong);
                apply(*strong, result.image);
            }
            // Also runs after a failure; the image is then null and the view keeps what it was
            // showing.
            if (completion) completion(result);
        });
    *operationSlot = operation.get();
    auto& entry = loads()[key];
    entry.view = view;
    entry.url = url;
    entry.operation = std::move(operation);
}

}  // namespace

void setImageWithUrl(const std::shared_ptr<ImageView>& view, const std::string& url, const gfx::Image& placeholder,
                     ImageLoadOptions options, ImageLoadProgress progress, ImageLoadCompletion completion,
                     std::shared_ptr<ImageManager> manager) {
    if (!view) return;
    // Done before the placeholder is set, so the earlier load is already out of the table when the
    // view changes; startLoad() then finds nothing left to cancel.
    cancelKey({view.get(), kImageViewSlot});
    view->setImage(placeholder);
    startLoad(view, kImageViewSlot, url, options, std::move(progress), std::move(completion), std::move(manager),
              [](View& target, const gfx::Image& image) { static_cast<ImageView&>(target).setImage(image); });
}

void setImageWithUrl(const std::shared_ptr<Button>& button, ControlState state, const std::string& url,
                     const gfx::Image& placeholder, ImageLoadOptions options, ImageLoadCompletion completion,
                     std::shared_ptr<ImageManager> manager) {
    if (!button) return;
    cancelKey({button.get(), long(state)});
    button->setImage(placeholder, state);
    startLoad(button, long(state), url, options, nullptr, std::move(completion), std::move(manager),
              [state](View& target, const gfx::Image& image) { static_cast<Button&>(target).setImage(image, state); });
}

std::string imageUrlOf(const ImageView& view) { return urlOf({&view, kImageViewSlot}); }

std::string imageUrlOf(const Button& button, ControlState state) { return urlOf({&button, long(state)}); }

void cancelImageLoad(const ImageView& view) {
    const auto found = loads().find({&view, kImageViewSlot});
    // Unlike cancelKey(), this keeps the entry, so imageUrlOf() still returns the URL of the
    // cancelled load.
    if (found != loads().end() && found->second.operation) found->second.operation->cancel();
}

void cancelImageLoad(const Button& button, ControlState state) {
    const auto found = loads().find({&button, long(state)});
    if (found != loads().end() && found->second.operation) found->second.operation->cancel();
}

void resetWebImageForTesting() {
    for (auto& [key, load] : loads()) {
        if (load.operation) load.operation->cancel();
    }
    loads().clear();
}

}  // namespace ui
