#include "platform/kits/TVPlayerKit.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/graphics/Color.h"
#include "platform/ui/core/View.h"

namespace kit {

void TVPlayerPage::play() {
    ++playCount_;
    state_ = State::Playing;
}

void TVPlayerPage::pause() {
    ++pauseCount_;
    state_ = State::Paused;
}

void TVPlayerPage::reload() {
    ++reloadCount_;
    state_ = State::Playing;
}

namespace {

void postStatus(const void* page, int status) {
    fnd::Json userInfo = fnd::Json::object();
    userInfo["status"] = std::to_string(status);
    fnd::NotificationCenter::defaultCenter().post(kTVPlayerStatusChangedNotification, page, std::move(userInfo));
}

}  // namespace

void TVPlayerPage::postStatusForTesting(int status) { postStatus(this, status); }

std::shared_ptr<ui::View> TVPlayerPage::videoView() {
    if (!videoView_) {
        videoView_ = ui::View::create();
        videoView_->setBackgroundColor(gfx::Color::black());
    }
    return videoView_;
}

void TVPlayerPage::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    const auto& tv = TVPlayerKit::shared();
    const auto status = tv.statusOnAppear();
    if (!status || tv.loadedPage().get() != this) return;
    // The kit's player reports from its own thread; the page is named only by its address.
    const void* page = this;
    fnd::WorkQueue::global().async([page, status = *status] { postStatus(page, status); });
}

TVPlayerKit& TVPlayerKit::shared() {
    static TVPlayerKit instance;
    return instance;
}

void TVPlayerKit::registerApp(const std::string& appKey, std::function<void(bool success)> completion) {
    appKey_ = appKey;
    registered_ = registerResult_;
    if (!completion) return;
    fnd::RunLoop::main().post([completion = std::move(completion), result = registerResult_] { completion(result); });
}

void TVPlayerKit::channelList(ChannelListCompletion completion) {
    ++channelListRequests_;
    if (!answer_ || !completion) return;
    fnd::RunLoop::main().post(
        [completion = std::move(completion), answer = *answer_] { completion(answer.list, answer.error); });
}

void TVPlayerKit::load(const std::string& videoId, const std::shared_ptr<TVPlayerPage>& page,
                       const std::string& playType) {
    loads_.push_back({videoId, page, playType});
    loaded_ = page;
}

void TVPlayerKit::unload() {
    ++unloadCount_;
    loaded_.reset();
}

void TVPlayerKit::resetForTesting() { *this = TVPlayerKit(); }

}  // namespace kit
