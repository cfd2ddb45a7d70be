// quorvex: the client as a desktop program (a window, or headless with a script).

#include "program/DesktopWindow.h"
#include "program/DeviceProfiles.h"
#include "program/PartnerKits.h"
#include "program/Program.h"
#include "program/ProgramClock.h"
#include "program/ProgramOptions.h"
#include "program/ProgramSetup.h"
#include "program/PushPayload.h"
#include "program/Script.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/FontPreparation.h"
#include "platform/kits/SpeechKit.h"
#include "platform/services/AudioOutput.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/Store.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <iostream>

namespace {

// Seconds since 1970 of that minute of today's local date.
double todayAtLocalMinute(int minuteOfDay) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = minuteOfDay / 60;
    local.tm_min = minuteOfDay % 60;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = parseProgramOptions(arguments, processEnvironment());
    if (!parsed.options) {
        std::cerr << "quorvex: " << parsed.error << "\n" << programUsage();
        return ExitStatus::kBadInput;
    }
    const ProgramOptions& options = *parsed.options;
    if (options.help) {
        std::cout << programUsage();
        return ExitStatus::kDone;
    }
    std::vector<ScriptCommand> commands;
    if (options.script) {
        auto script = readScriptFile(*options.script);
        if (script.error) {
            std::cerr << "quorvex: " << script.error->describe(options.script->string()) << "\n";
            return ExitStatus::kBadInput;
        }
        commands = std::move(script.commands);
    }
    // The fonts load while the program sets itself up; the first text waits for them. The network
    // library loads once the first screen is up (see Program::launch).
    gfx::startPreparingFonts();
    fnd::Json launchPush;
    if (options.launchPush) {
        std::string error;
        auto payload = readPushPayload(*options.launchPush, error);
        if (!payload) {
            std::cerr << "quorvex: " << error << "\n";
            return ExitStatus::kBadInput;
        }
        launchPush = std::move(*payload);
    }

    std::string error;
    // Held to the end of the program.
    std::optional<fnd::AppFolderLock> folderLock;
    if (!prepareProgramEnvironment(options, argv[0], folderLock, error)) {
        std::cerr << "quorvex: " << error << "\n";
        return ExitStatus::kFailure;
    }
    // The store sells what the app folder's store description lists (nothing without one).
    if (!svc::Store::shared().loadStoreFile(error)) std::cerr << "quorvex: " << error << " (the store sells nothing)\n";
    // The partner shops' kits show the shops' pages.
    configurePartnerKits();
    const DeviceProfile& device = *findDeviceProfile(options.device);
    auto clock = std::make_shared<ProgramClock>();
    if (options.clockStartMinute) clock->startAt(todayAtLocalMinute(*options.clockStartMinute));
    fnd::Clock::install(clock);
    applyDeviceProfile(device, options.language);
    // The movie player decodes and shows what it is given (and reports why when it cannot).
    svc::MoviePlayerController::setDecodingEnabled(true);
    // Comments are read aloud by the voice.
    kit::SpeechSynthesizer::setVoiceEnabled(true);

    std::unique_ptr<Display> display;
    if (!options.headless) {
        display = DesktopWindow::open("Quorvex", device.screen.points, error);
        if (!display) {
            std::cerr << "quorvex: " << error << " (try --headless)\n";
            return ExitStatus::kFailure;
        }
        // With a window, sound plays through the sound device when there is one.
        svc::AudioOutput::shared().openDevice();
    }

    Program program(device, clock, std::move(display));
    program.launch(launchPush);
    const int status = options.script ? program.runScript(commands, options.script->string()) : program.runUntilClosed();
    // The application has had its will-terminate. Like the platform, the program then just ends:
    // no teardown of the view tree, and transfers still running on worker threads are left alone.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
