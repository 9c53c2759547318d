#pragma once

#include <functional>
#include <memory>
#include <string>

#include <emscripten/html5.h>

#include "platform/window.h"

namespace platform {
class Input;
}

namespace platform::web {

// The page's canvas with its WebGL 1 context. Its drawing buffer is always
// the program's canvas size; the page scales the element to the browser's
// window with CSS, and mouse positions are mapped back to canvas pixels.
// Keys reach the program while the canvas has the keyboard focus; only the
// game's arrows, Space and Tab are kept from the browser (which would scroll
// the page with them, or move the focus). A finger or a pen on the canvas
// (pointer events) is the mouse's left button where it touches; the page
// may send keys too (its on-screen buttons). The first gamepad the browser
// knows (the Gamepad API) is read at every pass.
class Window : public platform::Window {
  public:
    // Makes the context of the canvas that `selector` names (e.g. "#canvas")
    // current. On failure returns null and sets `reason` to the message to show.
    static std::unique_ptr<Window> Open(const char* selector, int canvasWidth, int canvasHeight,
                                        Input& input, std::string& reason);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A page is never closed from inside; the program's request only ends its loop.
    bool ShouldClose() const override { return closeRequested_; }
    void RequestClose() override { closeRequested_ = true; }
    // Events arrive between the browser's frames, before a pass of the loop;
    // here the pad is read, and what the page queued is taken.
    void PollEvents() override;
    void WaitEvents(double) override {}
    // A hidden tab counts as minimised.
    bool IsMinimised() const override;
    bool RefreshSize() override { return true; }
    // The browser shows what was drawn once the frame's callback returns.
    void Present() override {}
    // The page's animation frames pace the drawing, one pass each: this only
    // bounds it above the fastest screens, so that no animation frame is skipped.
    int RefreshRate() const override { return 240; }

    // Called when the tab is hidden or shown again, when the browser runs
    // no frames to notice it.
    void OnVisibilityChange(std::function<void()> listener) {
        visibilityListener_ = std::move(listener);
    }

  private:
    Window(std::string selector, int context, int canvasWidth, int canvasHeight, Input& input);

    static EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* window);
    static EM_BOOL OnMouseButton(int eventType, const EmscriptenMouseEvent* event, void* window);
    static EM_BOOL OnMouseMove(int eventType, const EmscriptenMouseEvent* event, void* window);
    static EM_BOOL OnBlur(int eventType, const EmscriptenFocusEvent* event, void* window);
    static EM_BOOL OnVisibility(int eventType, const EmscriptenVisibilityChangeEvent* event,
                                void* window);
    void MapCursor(double targetX, double targetY);
    void ReadPad();
    // Touches, pen strokes and the page's keys, in the order they came.
    void TakePageInput();

    std::string selector_;
    int context_;
    int canvasWidth_;
    int canvasHeight_;
    Input& input_;
    bool closeRequested_ = false;
    std::function<void()> visibilityListener_;
};

}  // namespace platform::web
