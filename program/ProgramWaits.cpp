// Script waits on what the screen and the sample site do: a screen at rest, requests logged.

#include "program/Program.h"
#include "program/SiteRequestLog.h"
#include "program/ViewDump.h"
#include "program/ViewMotion.h"


namespace {

// Frames in a row without motion that make a still screen: one frame can fall between a
// scroll's end and the page's reply to it.
constexpr int kStillFrames = 3;

std::string describeFrame(const gfx::Rect& frame) {
    return dumpNumber(frame.origin.x) + "," + dumpNumber(frame.origin.y) + "," + dumpNumber(frame.size.width) + "," +
           dumpNumber(frame.size.height);
}

}  // namespace

int Program::waitUntilStill(double seconds, std::string& message) {
    int stillFrames = 0;
    std::string moving;
    const auto still = [&] {
        moving = screenChanging() ? "a screen change" : "";
        for (const auto& root : screenRoots()) {
            if (!moving.empty()) break;
            std::string how;
            if (const auto* view = movingViewUnder(root, &how))
                moving = view->className() + " " + describeFrame(frameInWindow(*view)) + " " + how;
        }
        stillFrames = moving.empty() ? stillFrames + 1 : 0;
        return stillFrames >= kStillFrames;
    };
    if (framesUntilScreen(still, seconds)) return ExitStatus::kDone;
    message = "the screen still moved after " + dumpNumber(seconds) + " s (" + moving + ")";
    return ExitStatus::kTextNotFound;
}

int Program::waitForSiteRequests(const std::string& path, std::size_t count, double seconds, std::string& message) {
    if (!siteLog_) {
        const auto file = SiteRequestLog::fileFromEnvironment();
        if (file.empty()) {
            message = "waitlog needs QUORVEX_SITE_LOG, the sample site's request log";
            return ExitStatus::kBadInput;
        }
        siteLog_ = std::make_unique<SiteRequestLog>(file);
    }
    std::size_t seen = 0;
    if (framesUntilScreen([&] { return (seen = siteLog_->requestsWithPath(path)) >= count; }, seconds))
        return ExitStatus::kDone;
    message = "the sample site logged " + std::to_string(seen) + " of " + std::to_string(count) + " requests to \"" +
              path + "\" within " + dumpNumber(seconds) + " s";
    return ExitStatus::kTextNotFound;
}
