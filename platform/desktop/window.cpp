#include "platform/desktop/window.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/decoders/pictures.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/text.h"

namespace platform::desktop {
namespace {

// The program's key codes for GLFW's keys: letters by their ASCII codes,
// the rest as the program numbers them; 0 for keys it does not use.
int KeyCode(int glfwKey) {
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) {
        return glfwKey;
    }
    switch (glfwKey) {
        case GLFW_KEY_ESCAPE: return key::kEscape;
        case GLFW_KEY_SPACE: return key::kSpace;
        case GLFW_KEY_LEFT: return key::kLeft;
        case GLFW_KEY_UP: return key::kUp;
        case GLFW_KEY_RIGHT: return key::kRight;
        case GLFW_KEY_DOWN: return key::kDown;
        case GLFW_KEY_ENTER: return key::kEnter;
        case GLFW_KEY_KP_ENTER: return key::kEnter;
        case GLFW_KEY_BACKSPACE: return key::kBackspace;
        case GLFW_KEY_TAB: return key::kTab;
        case GLFW_KEY_LEFT_SHIFT: return key::kShift;
        case GLFW_KEY_RIGHT_SHIFT: return key::kShift;
        default: return 0;
    }
}

constexpr int kLargestIcon = 256;

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Why GLFW could not start, in words a player can act on: most often there is
// no display to show a window on at all.
std::string WhyNoDisplay() {
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        return "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    const char* description = nullptr;
    glfwGetError(&description);
    return "no display found (" + std::string(description ? description : "no reason given") + ")";
}

int MouseCode(int button) {
    return button == GLFW_MOUSE_BUTTON_LEFT ? key::kMouseLeft : 0;
}

// The first gamepad plugged in, as GLFW's mapping database lays it out;
// unplugged when there is none.
pad::State ReadPad() {
    pad::State state;
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        GLFWgamepadstate pad;
        if (glfwJoystickIsGamepad(joystick) && glfwGetGamepadState(joystick, &pad)) {
            state.connected = true;
            for (int button = 0; button < pad::kButtonCount; ++button) {
                state.buttons[button] = pad.buttons[button] == GLFW_PRESS;
            }
            for (int axis = 0; axis < pad::kAxisCount; ++axis) {
                state.axes[axis] = pad.axes[axis];
            }
            break;
        }
    }
    return state;
}

}  // namespace

std::unique_ptr<Window> Window::Open(int canvasWidth, int canvasHeight, const std::string& title,
                                     Input& input, std::string& reason,
                                     const std::string& windowClass) {
#ifdef GLFW_PLATFORM
    // GLFW 3.4 tries Wayland first, and libwayland says on standard error
    // that it found no session when there is none; without one, X11 alone.
    if (!IsSet("WAYLAND_DISPLAY")) {
        glfwInitHint(GLFW_PLATFORM, GLFW_PLATFORM_X11);
    }
#endif
    if (!glfwInit()) {
        reason = "glfwInit failed: " + WhyNoDisplay();
        return nullptr;
    }
    // A pad the built-in mappings do not know can be described the way SDL
    // games take it, in the same variable.
    if (const char* mappings = std::getenv("SDL_GAMECONTROLLERCONFIG")) {
        glfwUpdateGamepadMappings(mappings);
    }
    const GLFWvidmode* desktop = glfwGetVideoMode(glfwGetPrimaryMonitor());
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // No depth or stencil buffer: the game draws in painter's order, and a
    // software renderer pays for them even when unused.
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    if (!windowClass.empty()) {
        glfwWindowHintString(GLFW_X11_CLASS_NAME, windowClass.c_str());
        glfwWindowHintString(GLFW_X11_INSTANCE_NAME, windowClass.c_str());
    }
    GLFWwindow* window =
        glfwCreateWindow(canvasWidth, canvasHeight, title.c_str(), nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        reason = "glfwOpenWindow failed";
        return nullptr;
    }
    if (desktop) {
        glfwSetWindowPos(window, (desktop->width - canvasWidth) / 2,
                         (desktop->height - canvasHeight) / 2);
    }
    glfwSetWindowTitle(window, title.c_str());
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glfwShowWindow(window);
    return std::unique_ptr<Window>(new Window(window, canvasWidth, canvasHeight, input));
}

Window::Window(GLFWwindow* window, int canvasWidth, int canvasHeight, Input& input)
    : window_(window), canvasWidth_(canvasWidth), canvasHeight_(canvasHeight), input_(input) {
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, OnKey);
    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetWindowFocusCallback(window_, OnFocus);
    glfwSetWindowRefreshCallback(window_, OnRefresh);
    RefreshSize();
    ReadRefreshRate();
}

Window::~Window() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

Window& Window::From(GLFWwindow* window) {
    return *static_cast<Window*>(glfwGetWindowUserPointer(window));
}

void Window::OnKey(GLFWwindow* glfwWindow, int key, int, int action, int) {
    Window& window = From(glfwWindow);
    if (key == GLFW_KEY_F11 && action == GLFW_PRESS) {
        window.ToggleFullscreen();
        return;
    }
    const int code = KeyCode(key);
    if (code == 0) {
        return;
    }
    if (action == GLFW_PRESS) {
        window.input_.Press(code);
    } else if (action == GLFW_RELEASE) {
        window.input_.Release(code);
    }
}

void Window::OnMouseButton(GLFWwindow* glfwWindow, int button, int action, int) {
    Window& window = From(glfwWindow);
    const int code = MouseCode(button);
    if (code == 0) {
        return;
    }
    if (action == GLFW_PRESS) {
        window.input_.Press(code);
    } else {
        window.input_.Release(code);
    }
}

void Window::OnCursor(GLFWwindow* glfwWindow, double x, double y) {
    From(glfwWindow).MapCursor(x, y);
}

void Window::OnFocus(GLFWwindow* glfwWindow, int focused) {
    Window& window = From(glfwWindow);
    if (!focused) {
        window.ReportFocusLoss();
    }
    window.RequestRedraw();
}

void Window::OnRefresh(GLFWwindow* glfwWindow) {
    // Exposed again, or the window manager asks for a new picture.
    From(glfwWindow).RequestRedraw();
}

void Window::MapCursor(double x, double y) {
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window_, &width, &height);
    if (width <= 0 || height <= 0) {
        return;
    }
    // Cursor positions come in screen coordinates, which differ from
    // framebuffer pixels on HiDPI displays.
    const double fx = x * letterbox_.framebufferWidth / width;
    const double fy = y * letterbox_.framebufferHeight / height;
    input_.MoveMouse(letterbox_.ToCanvasX(static_cast<float>(fx)),
                     letterbox_.ToCanvasY(static_cast<float>(fy)));
}

void Window::ToggleFullscreen() {
    if (glfwGetWindowMonitor(window_)) {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedWidth_,
                             windowedHeight_, GLFW_DONT_CARE);
        ReadRefreshRate();
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
        return;
    }
    glfwGetWindowPos(window_, &windowedX_, &windowedY_);
    glfwGetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    ReadRefreshRate();
}

void Window::SetIcon(std::initializer_list<std::string_view> pictures) {
    std::vector<Pixels> decoded;
    for (const auto name : pictures) {
        const auto path = AssetPath(name);
        std::string reason;
        const auto bytes = ReadFile(path, reason, kMaxPictureFileBytes);
        auto picture = bytes ? DecodePicture(*bytes, reason) : std::nullopt;
        if (!picture) {
            std::fprintf(stderr, "Cannot load picture \"%s\": %s\n", Printable(path).c_str(),
                         reason.c_str());
            continue;
        }
        // The window manager takes icons in one request of limited size (a
        // 2048 x 2048 icon is refused with X errors that end the program),
        // and no desktop shows them larger than this.
        decoded.push_back(ShrinkToFit(std::move(*picture), kLargestIcon));
    }
    std::vector<GLFWimage> images;
    for (auto& picture : decoded) {
        images.push_back({picture.width, picture.height, picture.rgba.data()});
    }
    if (!images.empty()) {
        glfwSetWindowIcon(window_, static_cast<int>(images.size()), images.data());
    }
}

bool Window::ShouldClose() const {
    return glfwWindowShouldClose(window_);
}

void Window::RequestClose() {
    glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

void Window::PollEvents() {
    glfwPollEvents();
    input_.SetPad(ReadPad());
}

void Window::WaitEvents(double timeoutSeconds) {
    if (timeoutSeconds > 0) {
        glfwWaitEventsTimeout(timeoutSeconds);
    } else {
        glfwPollEvents();
    }
    // A pad sends no events to wake the wait; it is read at every pass, so a
    // pad plugged in or out is taken up there.
    input_.SetPad(ReadPad());
}

bool Window::IsMinimised() const {
    return glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0;
}

bool Window::RefreshSize() {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (width != letterbox_.framebufferWidth || height != letterbox_.framebufferHeight) {
        letterbox_ = Letterbox::Fit(canvasWidth_, canvasHeight_, width, height);
        RequestRedraw();
        // The pointer has not moved, but its place on the canvas has.
        double x = 0;
        double y = 0;
        glfwGetCursorPos(window_, &x, &y);
        MapCursor(x, y);
    }
    return true;
}

void Window::Resize(int width, int height) {
    glfwSetWindowSize(window_, width, height);
    const double deadline = glfwGetTime() + 1;
    int gotWidth = 0;
    int gotHeight = 0;
    do {
        glfwWaitEventsTimeout(0.05);
        glfwGetFramebufferSize(window_, &gotWidth, &gotHeight);
    } while ((gotWidth != width || gotHeight != height) && glfwGetTime() < deadline);
    RefreshSize();
}

void Window::ReadRefreshRate() {
    GLFWmonitor* monitor = glfwGetWindowMonitor(window_);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor ? monitor : glfwGetPrimaryMonitor());
    refreshRate_ = mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
}

void Window::Present() {
    glfwSwapBuffers(window_);
}

}  // namespace platform::desktop
