#include "comments/IFlyMSCManager.h"

#include "platform/foundation/Json.h"
#include "platform/ui/core/View.h"

std::shared_ptr<IFlyMSCManager> IFlyMSCManager::sharedManager() {
    static const auto manager = std::make_shared<IFlyMSCManager>();
    return manager;
}

void IFlyMSCManager::onStartWithSpeedText(const std::string& text) {
    if (reading_) {
        reading_ = false;
        return;
    }
    reading_ = true;
    spokenText_ = text;
}

void IFlyMSCManager::setupRecognizerInMainView(const std::shared_ptr<ui::View>& view) {
    if (recognizer_) recognizer_->cancel();
    const gfx::Rect bounds = view ? view->bounds() : gfx::Rect{};
    recognizer_ = kit::SpeechRecognizer::create({bounds.size.width / 2, bounds.size.height / 2});
    recognizer_->setDelegate(std::static_pointer_cast<kit::SpeechRecognizerDelegate>(shared_from_this()));
}

void IFlyMSCManager::startListenning() {
    if (recognizer_) recognizer_->start();
}

void IFlyMSCManager::onCancel() {
    reading_ = false;
    if (recognizer_) recognizer_->cancel();
}

void IFlyMSCManager::onResultIsLast(const fnd::Json& results, bool /*isLast*/) {
    // The first element's keys are the recognised fragments, in order.
    std::string text;
    if (results.is_array() && !results.empty() && results[0].is_object()) {
        for (auto fragment = results[0].begin(); fragment != results[0].end(); ++fragment) text += fragment.key();
    }
    if (const auto block = resultWord_) block(text);
}

void IFlyMSCManager::resetForTesting() {
    recognizer_.reset();
    reading_ = false;
    spokenText_.clear();
    setupCount_ = 0;
    cleanCount_ = 0;
    resultWord_ = nullptr;
}
