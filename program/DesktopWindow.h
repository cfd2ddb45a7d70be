#pragma once

#include "program/Display.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

// The desktop window (SDL2): shows the frames at the device's size in points, and turns the
// mouse into one finger, the wheel into scrolling, and keys into text input.
class DesktopWindow final : public Display {
public:
    // None, with `error` set, when no window can be opened (no display).
    static std::unique_ptr<DesktopWindow> open(const std::string& title, gfx::Size points, std::string& error);
    ~DesktopWindow() override;

    void pollEvents(DisplayInput& input) override;
    void present(const gfx::Image& frame) override;
    double scale() const override { return 1; }

private:
    DesktopWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool pressed_ = false;
    bool minimized_ = false;
};
