/*
 * Opens an SDL window, turns its events into DisplayInput calls and shows frames through one
 * streaming texture. open() has to succeed first: it loads the library that the other methods call
 * through sdl(), and creates the window and renderer. pollEvents() then drains the event queue,
 * with pressed_ and minimized_ carrying state from one call to the next, and present() uploads and
 * draws a frame. The renderer's logical size serves both: frames scale to the window, and button
 * and motion events arrive in points.
 */
#include "program/DesktopWindow.h"

#include "platform/graphics/Image.h"
#include "platform/services/SdlLibrary.h"

#include <cstdlib>
#include <cstring>

namespace {

using svc::sdl;

// Points per wheel notch.
constexpr double kWheelStep = 40;

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, gfx::Size points, std::string& error) {
    std::string reason;
    if (!svc::loadSdlLibrary(reason)) {
        error = "no window can be opened: " + reason;
        return nullptr;
    }
    // The program handles SIGINT and SIGTERM itself (will-terminate, then exit).
    sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl().SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no window can be opened: ") + sdl().SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; unless one was asked for by
    // name (SDL_VIDEODRIVER), that is no window.
    const char* driver = sdl().SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!requested || !*requested) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0)) {
        // No DesktopWindow exists yet whose destructor would shut SDL down, so this path does it
        // itself.
        sdl().SDL_Quit();
        error = "no window can be opened: no display (DISPLAY or WAYLAND_DISPLAY) is set";
        return nullptr;
    }
    // From here on the object owns the shutdown: an early return destroys it, which frees whatever
    // was created and quits SDL.
    std::unique_ptr<DesktopWindow> display(new DesktopWindow());
    const int width = static_cast<int>(points.width);
    const int height = static_cast<int>(points.height);
    display->window_ = sdl().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                              height, SDL_WINDOW_RESIZABLE);
    // Without a window the renderer stays null, so the one check below covers both failures. The
    // error text is copied before the return, ahead of the destructor's SDL calls.
    if (display->window_) display->renderer_ = sdl().SDL_CreateRenderer(display->window_, -1, 0);
    if (!display->renderer_) {
        error = std::string("no window can be opened: ") + sdl().SDL_GetError();
        return nullptr;
    }
    // Window coordinates stay device points whatever the window's size.
    sdl().SDL_RenderSetLogicalSize(display->renderer_, width, height);
    // SDL reads this hint when a texture is created, so it has to be set before present() makes
    // the first one.
    sdl().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    sdl().SDL_StartTextInput();
    return display;
}

DesktopWindow::~DesktopWindow() {
    // Goes in reverse order of creation, since the texture belongs to the renderer and the
    // renderer to the window. Each may be null after a failed open().
    if (texture_) sdl().SDL_DestroyTexture(texture_);
    if (renderer_) sdl().SDL_DestroyRenderer(renderer_);
    if (window_) sdl().SDL_DestroyWindow(window_);
    sdl().SDL_Quit();
}

void DesktopWindow::pollEvents(DisplayInput& input) {
    SDL_Event event;
    while (sdl().SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                input.closeRequested();
                break;
            case SDL_WINDOWEVENT:
                // The flag pairs the two calls: a window also reports being shown when it first
                // opens, and that must not count as a restore.
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                    minimized_ = true;
                    input.minimized();
                } else if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                            event.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           minimized_) {
                    minimized_ = false;
                    input.restored();
                } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // SDL can also send SDL_QUIT when the last window closes, so one click may
                    // call closeRequested() twice.
                    input.closeRequested();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Other buttons are ignored, and pressed_ makes sure that a move or an up follows
                // a down.
                if (event.button.button == SDL_BUTTON_LEFT && !pressed_) {
                    pressed_ = true;
                    input.pointerDown({static_cast<double>(event.button.x), static_cast<double>(event.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (pressed_)
                    input.pointerMove({static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
                    pressed_ = false;
                    input.pointerUp({static_cast<double>(event.button.x), static_cast<double>(event.button.y)});
                }
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0;
                int y = 0;
                // The mouse state is in window coordinates, unlike the button and motion events,
                // which SDL has already converted to logical ones.
                sdl().SDL_GetMouseState(&x, &y);
                float logicalX = 0;
                float logicalY = 0;
                sdl().SDL_RenderWindowToLogical(renderer_, x, y, &logicalX, &logicalY);
                const double direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                // SDL counts right and up as positive. A notch of y = 1 gives dy = 40, so the
                // content moves down; x = 1 gives dx = -40, so it moves left. A flipped wheel
                // reverses both.
                input.wheel({logicalX, logicalY}, event.wheel.x * kWheelStep * direction * -1,
                            event.wheel.y * kWheelStep * direction);
                break;
            }
            case SDL_TEXTINPUT:
                input.text(event.text.text);
                break;
            case SDL_KEYDOWN:
                // Printable characters come through SDL_TEXTINPUT; passing them on here too would
                // enter them twice.
                switch (event.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        input.key("return");
                        break;
                    case SDLK_BACKSPACE:
                        input.key("backspace");
                        break;
                    case SDLK_ESCAPE:
                        input.key("back");
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void DesktopWindow::present(const gfx::Image& frame) {
    if (frame.isNull()) return;
    const int width = frame.pixelWidth();
    const int height = frame.pixelHeight();
    // The texture is reused while the frame size stays the same. If creation fails, texture_ is
    // null and the next frame tries again.
    if (!texture_ || width != textureWidth_ || height != textureHeight_) {
        if (texture_) sdl().SDL_DestroyTexture(texture_);
        texture_ =
            sdl().SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        textureWidth_ = width;
        textureHeight_ = height;
    }
    if (!texture_) return;
    // The pitch is the bytes in a row: four per pixel with no padding, so a frame 320 pixels wide
    // has 1280.
    sdl().SDL_UpdateTexture(texture_, nullptr, frame.pixels().data(), width * 4);
    // The logical size keeps its proportions in a resized window, so clearing also blanks the bars
    // beside the frame.
    sdl().SDL_RenderClear(renderer_);
    sdl().SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl().SDL_RenderPresent(renderer_);
}
