#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/ui/controller/ViewController.h"

namespace svc {
class MoviePlayerController;
}  // namespace svc

namespace kit {

// Posted by a player page when its status changes: sender = the page, user info "status" =
// the status number as decimal text (4 playing, 5 failed).
inline constexpr const char* kTVPlayerStatusChangedNotification = "PLAYER_STATUS_CHANGED_NOTIFICATION";

// The TV-channel kit's full-screen player page. The program's player pages derive from it.
// Play, pause and reload are counted. Once the kit has loaded a channel into the page and the
// page has appeared, the channel plays: with the movie player's decoding on, its stream is
// decoded into the video view and the kit posts 4 when the first picture shows and 5 when the
// stream fails; with decoding off, the kit posts the status it is set to give (4, playing,
// unless a test sets 5 or none). Statuses come from a thread of the kit's own.
class TVPlayerPage : public ui::ViewController {
public:
    enum class State { Idle, Playing, Paused };

    ~TVPlayerPage() override;
    std::string className() const override { return "TVPlayerPage"; }
    void viewDidAppear(bool animated) override;
    // The kit's video view, made on first use (black until a picture shows; the page places it).
    std::shared_ptr<ui::View> videoView();
    // The player of the loaded channel's stream (made on first use).
    const std::shared_ptr<svc::MoviePlayerController>& moviePlayer();

    void play();
    void pause();
    void reload();
    // Called when the user taps the kit's remove-ad control; nothing by default.
    virtual void clearADAction() {}

    State state() const { return state_; }
    int playCount() const { return playCount_; }
    int pauseCount() const { return pauseCount_; }
    int reloadCount() const { return reloadCount_; }

    // Test drivers: the kit reports a status (from any thread), the user taps remove-ad.
    void postStatusForTesting(int status);
    void tapRemoveAdForTesting() { clearADAction(); }

private:
    friend class TVPlayerKit;
    void playStream(const std::string& address);
    void observePlayer();

    std::shared_ptr<svc::MoviePlayerController> player_;
    std::string streamAddress_;
    State state_ = State::Idle;
    int playCount_ = 0;
    int pauseCount_ = 0;
    int reloadCount_ = 0;
};

// The TV-channel player kit. It carries no channels here: registration and the channel list
// answer as tests script them (the list may be set never to answer), loads are recorded.
// Keys are kept but never logged. Main thread only; answers arrive on the main loop.
class TVPlayerKit {
public:
    using ChannelListCompletion =
        std::function<void(const std::optional<fnd::Json>& list, const std::optional<fnd::Error>& error)>;

    struct ChannelListAnswer {
        std::optional<fnd::Json> list;
        std::optional<fnd::Error> error;
    };
    struct LoadCall {
        std::string videoId;
        std::weak_ptr<TVPlayerPage> page;
        std::string playType;
    };

    static TVPlayerKit& shared();

    void registerApp(const std::string& appKey, std::function<void(bool success)> completion);
    void channelList(ChannelListCompletion completion);
    void load(const std::string& videoId, const std::shared_ptr<TVPlayerPage>& page, const std::string& playType);
    void unload();

    const std::string& appKey() const { return appKey_; }
    bool isRegistered() const { return registered_; }
    int channelListRequests() const { return channelListRequests_; }
    const std::vector<LoadCall>& loadCalls() const { return loads_; }
    int unloadCount() const { return unloadCount_; }
    // The page playing the loaded channel, until unload().
    std::shared_ptr<TVPlayerPage> loadedPage() const { return loaded_.lock(); }
    // The stream address of a channel: the kit's live host, "%s" standing for the video id.
    std::string streamAddress(const std::string& videoId) const;
    void setStreamAddressFormat(std::string format) { streamAddressFormat_ = std::move(format); }

    // The status posted once a loaded page has appeared: 4 by default; none posts nothing.
    std::optional<int> statusOnAppear() const { return statusOnAppear_; }
    void setStatusOnAppearForTesting(std::optional<int> status) { statusOnAppear_ = status; }
    void setRegisterResultForTesting(bool success) { registerResult_ = success; }
    // None: channel-list requests never answer.
    void setChannelListAnswerForTesting(std::optional<ChannelListAnswer> answer) { answer_ = std::move(answer); }

    void resetForTesting();

private:
    TVPlayerKit() = default;

    std::string appKey_;
    bool registered_ = false;
    bool registerResult_ = true;
    int channelListRequests_ = 0;
    std::optional<ChannelListAnswer> answer_ = ChannelListAnswer{fnd::Json::array(), std::nullopt};
    std::vector<LoadCall> loads_;
    int unloadCount_ = 0;
    std::weak_ptr<TVPlayerPage> loaded_;
    std::optional<int> statusOnAppear_ = 4;
    std::string streamAddressFormat_ = "http://tvkit.quorvex.test/live/%s/index.m3u8";
};

}  // namespace kit
