#pragma once

#include "platform/ui/controller/ViewController.h"

#include <cstdint>
#include <optional>
#include <string>

// The lighter base of the newer screens: day/night background, layout flags (no extended
// layout, no automatic scroll insets), a visibility flag and the program's own event log.
class QVViewController : public ui::ViewController {
public:
    ~QVViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Binds the root view's background to "BG" and brings the window's dimming view to the front.
    void setNightMode();
    void commonInit();

    void logWithName(const std::string& name);
    void logWithName(const std::string& name, const std::optional<std::string>& url);
    void logWithName(const std::string& name, const std::optional<std::string>& url,
                     const std::optional<std::int64_t>& matchId);
    void logPreferences();

    // YES from viewDidAppear to viewDidDisappear.
    bool isVisible() const { return visible_; }

protected:
    QVViewController() = default;
    friend class ui::ViewController;

private:
    bool visible_ = false;
};

// The steps of the lighter base, shared with the paging container base (which derives from the
// platform's paging controller): background bound to "BG", dimming view to the front, layout flags.
namespace qvscreen {
void setNightMode(ui::ViewController& controller);
void commonInit(ui::ViewController& controller);
}  // namespace qvscreen
