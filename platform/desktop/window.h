#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/letterbox.h"
#include "platform/window.h"

struct GLFWwindow;

namespace platform {
class Input;
}

namespace platform::desktop {

// The GLFW window with its OpenGL context. The program always sees a canvas of
// fixed size; the window may be resized (or made fullscreen with F11) and the
// canvas is letterboxed into it, with mouse positions mapped back to canvas
// pixels.
class Window : public platform::Window {
  public:
    // Initialises GLFW and opens the window centred on the desktop. A window
    // class names the desktop entry, so that the desktop shows the entry's icon
    // and name for the window. On failure returns null and sets `reason` to
    // the message to print.
    static std::unique_ptr<Window> Open(int canvasWidth, int canvasHeight, const std::string& title,
                                        Input& input, std::string& reason,
                                        const std::string& windowClass = {});
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ShouldClose() const override;
    void RequestClose() override;
    void PollEvents() override;
    void WaitEvents(double timeoutSeconds) override;
    bool IsMinimised() const override;
    bool RefreshSize() override;
    void Present() override;
    // The refresh rate of the monitor the window is on (or of the desktop's),
    // 60 when the display tells none, as a virtual one may not.
    int RefreshRate() const override { return refreshRate_; }

    const Letterbox& GetLetterbox() const { return letterbox_; }
    // Asks for a window of that size and takes the size it gets, waiting a
    // second at most (a benchmark's; a player resizes through the desktop).
    void Resize(int width, int height);

    // Gives the window its icon from pictures in the data directory, one per
    // size; the desktop picks the size it shows. A picture that cannot be read
    // is reported and left out.
    void SetIcon(std::initializer_list<std::string_view> pictures);

  private:
    Window(GLFWwindow* window, int canvasWidth, int canvasHeight, Input& input);

    static Window& From(GLFWwindow* window);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnFocus(GLFWwindow* window, int focused);
    static void OnRefresh(GLFWwindow* window);
    void ToggleFullscreen();
    void MapCursor(double x, double y);
    // Asked of the display once, and again when the window changes monitor:
    // the question is a round trip to the X server.
    void ReadRefreshRate();

    GLFWwindow* window_;
    int canvasWidth_;
    int canvasHeight_;
    Input& input_;
    Letterbox letterbox_;
    int refreshRate_ = 60;
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
};

}  // namespace platform::desktop
