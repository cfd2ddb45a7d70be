#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/controller/ViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
}
struct KRTBannerContent;

// The base of the older screens: day/night background, the setup hooks, page-view statistics
// on every appearance (and on becoming active while on screen), the analytics page timing,
// the themed bar buttons and the opening of tapped banners.
class BaseViewController : public ui::ViewController {
public:
    // The largest signed 64-bit value: "no match", reported as 0.
    static constexpr std::int64_t kNoMatchId = INT64_MAX;

    ~BaseViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Hooks: views in the first, requests in the second.
    virtual void setupView() {}
    virtual void setupData() {}

    void didEnterBackground();
    void applicationDidBecomeActive();

    // Reports one page view when statisName is set.
    void statisAdd();
    void statisSettingInfo();
    // Reports the tap and opens the banner's target (the shell's banner opening, through the
    // shared services).
    void openBanner(const KRTBannerContent& banner);

    // Installs the themed left bar button (grey-tinted at night) after a -10 pt fixed space.
    void setLeftNavigationItemBarWithImg(const std::optional<std::string>& img,
                                         const std::optional<std::string>& selectImg,
                                         std::function<void()> event, std::weak_ptr<const void> target,
                                         gfx::Size size);
    // Appends a right bar button; it reacts to taps only when both `img` and `event` are given.
    void addRightNavigationItemBarWithImg(const std::optional<std::string>& img,
                                          const std::optional<std::string>& selectImg,
                                          std::function<void()> event, std::weak_ptr<const void> target,
                                          gfx::Size size);
    // An empty 25 x 25 view for an advertisement button in the bar.
    std::shared_ptr<ui::View> createGuanggaoViewIsLiving(bool isLiving);

    bool viewShow = false;
    std::optional<std::string> titleUMeng;
    std::shared_ptr<ui::Button> navRightBar;
    std::shared_ptr<ui::Button> navLeftBar;

    const std::optional<std::string>& statisURL() const { return statisURL_; }
    void setStatisURL(std::optional<std::string> url) { statisURL_ = std::move(url); }
    std::int64_t statisMatchId() const { return statisMatchId_; }
    void setStatisMatchId(std::int64_t matchId) { statisMatchId_ = matchId; }
    const std::optional<std::string>& statisName() const { return statisName_; }
    void setStatisName(std::optional<std::string> name) { statisName_ = std::move(name); }
    // The referring name followed by a hyphen, or "" when none is set.
    std::string statisReferer() const;
    void setStatisReferer(std::optional<std::string> referer) { statisReferer_ = std::move(referer); }

protected:
    BaseViewController() = default;
    friend class ui::ViewController;

private:
    std::optional<std::string> statisURL_;
    std::int64_t statisMatchId_ = 0;
    std::optional<std::string> statisName_;
    std::optional<std::string> statisReferer_;
};
