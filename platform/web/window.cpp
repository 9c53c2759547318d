#include "platform/web/window.h"

#include <emscripten.h>

#include <cstring>
#include <string_view>

#include "platform/input.h"
#include "platform/letterbox.h"

namespace platform::web {
namespace {

// The program's key codes for the keys' places on the keyboard (as the
// desktop's keys are), whatever the layout prints on them; 0 for keys it
// does not use.
int KeyCode(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return code[3];
    }
    constexpr struct {
        std::string_view name;
        int code;
    } kNamed[] = {
        {"Escape", key::kEscape},
        {"Space", key::kSpace},
        {"ArrowLeft", key::kLeft},
        {"ArrowUp", key::kUp},
        {"ArrowRight", key::kRight},
        {"ArrowDown", key::kDown},
        {"Enter", key::kEnter},
        {"NumpadEnter", key::kEnter},
        {"Backspace", key::kBackspace},
        {"Tab", key::kTab},
        {"ShiftLeft", key::kShift},
        {"ShiftRight", key::kShift},
    };
    for (const auto& named : kNamed) {
        if (named.name == code) {
            return named.code;
        }
    }
    return 0;
}

int MouseCode(unsigned short button) {
    return button == 0 ? key::kMouseLeft : 0;
}

// What the page queues for the program, three numbers an item: the kind,
// then where (CSS pixels from the canvas's corner) or which key.
enum PageInput { kTouchDown = 1, kTouchMove = 2, kTouchUp = 3, kKeyDown = 4, kKeyUp = 5 };

// A finger or a pen on the canvas: only the first of them, as the mouse's
// left button, from where it touches to where it lifts. The browser neither
// scrolls, zooms nor selects with it there, and sends no mouse events for it;
// a mouse keeps its own events.
EM_JS(void, brackenfold_listen_to_touches, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var queue = Module.brackenfoldInput = Module.brackenfoldInput || [];
    var held = null;
    function push(kind, event) {
        var box = canvas.getBoundingClientRect();
        queue.push(kind, event.clientX - box.left, event.clientY - box.top);
    }
    canvas.addEventListener('pointerdown', function(event) {
        if (event.pointerType === 'mouse' || !event.isPrimary || held !== null) {
            return;
        }
        event.preventDefault();
        held = event.pointerId;
        try {
            canvas.setPointerCapture(held);
        } catch (error) {
            // A pointer gone already: its up event comes all the same.
        }
        canvas.focus();
        push(1, event);
    });
    canvas.addEventListener('pointermove', function(event) {
        if (event.pointerId === held) {
            event.preventDefault();
            push(2, event);
        }
    });
    function lift(event) {
        if (event.pointerId === held) {
            held = null;
            push(3, event);
        }
    }
    canvas.addEventListener('pointerup', lift);
    canvas.addEventListener('pointercancel', lift);
});

// The oldest item the page queued into `item`; false when there is none.
EM_JS(int, brackenfold_take_page_input, (double* item), {
    var queue = Module.brackenfoldInput;
    if (!queue || queue.length < 3) {
        return 0;
    }
    for (var i = 0; i < 3; ++i) {
        HEAPF64[(item >> 3) + i] = queue.shift();
    }
    return 1;
});

// The browser's standard layout numbers the buttons otherwise than the
// program (GLFW's order): for each of the program's, the browser's index.
constexpr int kStandardButtons[pad::kButtonCount] = {0, 1, 2, 3, 4, 5, 8, 9, 16, 10, 11, 12, 15, 13, 14};
// Its triggers are buttons 6 and 7, pressed from 0 to 1.
constexpr int kLeftTrigger = 6;
constexpr int kRightTrigger = 7;

}  // namespace

std::unique_ptr<Window> Window::Open(const char* selector, int canvasWidth, int canvasHeight,
                                     Input& input, std::string& reason) {
    if (emscripten_set_canvas_element_size(selector, canvasWidth, canvasHeight) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        reason = std::string("No canvas \"") + selector + "\" on the page";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // An opaque canvas without depth, stencil or smoothing: the game draws
    // in painter's order, pixel for pixel as on the desktop.
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector, &attributes);
    if (context <= 0) {
        reason = "This browser cannot draw with WebGL";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    return std::unique_ptr<Window>(
        new Window(selector, static_cast<int>(context), canvasWidth, canvasHeight, input));
}

Window::Window(std::string selector, int context, int canvasWidth, int canvasHeight, Input& input)
    : selector_(std::move(selector)),
      context_(context),
      canvasWidth_(canvasWidth),
      canvasHeight_(canvasHeight),
      input_(input) {
    const char* canvas = selector_.c_str();
    emscripten_set_keydown_callback(canvas, this, true, OnKey);
    emscripten_set_keyup_callback(canvas, this, true, OnKey);
    emscripten_set_mousedown_callback(canvas, this, true, OnMouseButton);
    // A button let go outside the canvas is let go all the same.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouseButton);
    emscripten_set_mousemove_callback(canvas, this, true, OnMouseMove);
    emscripten_set_blur_callback(canvas, this, true, OnBlur);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnBlur);
    emscripten_set_visibilitychange_callback(this, true, OnVisibility);
    brackenfold_listen_to_touches(canvas);
}

Window::~Window() {
    const char* canvas = selector_.c_str();
    emscripten_set_keydown_callback(canvas, nullptr, true, nullptr);
    emscripten_set_keyup_callback(canvas, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, true, nullptr);
    emscripten_set_blur_callback(canvas, nullptr, true, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
    emscripten_webgl_destroy_context(context_);
}

EM_BOOL Window::OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* userData) {
    Window& window = *static_cast<Window*>(userData);
    const int code = KeyCode(event->code);
    if (code == 0) {
        return false;
    }
    if (eventType == EMSCRIPTEN_EVENT_KEYDOWN) {
        window.input_.Press(code);
    } else {
        window.input_.Release(code);
    }
    // The keys the game moves and marks with do not also scroll the page or
    // move the focus; every other key, and every key with Ctrl, Alt or Meta,
    // keeps what the browser does with it.
    const bool shortcut = event->ctrlKey || event->altKey || event->metaKey;
    const bool kept =
        code == key::kSpace || code == key::kTab || (code >= key::kLeft && code <= key::kDown);
    return kept && !shortcut;
}

EM_BOOL Window::OnMouseButton(int eventType, const EmscriptenMouseEvent* event, void* userData) {
    Window& window = *static_cast<Window*>(userData);
    const int code = MouseCode(event->button);
    if (code == 0) {
        return false;
    }
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        window.MapCursor(event->targetX, event->targetY);
        window.input_.Press(code);
    } else {
        window.input_.Release(code);
    }
    // A press on the canvas still gives it the keyboard focus.
    return false;
}

EM_BOOL Window::OnMouseMove(int, const EmscriptenMouseEvent* event, void* userData) {
    static_cast<Window*>(userData)->MapCursor(event->targetX, event->targetY);
    return false;
}

EM_BOOL Window::OnBlur(int, const EmscriptenFocusEvent*, void* userData) {
    Window& window = *static_cast<Window*>(userData);
    // The keys let go elsewhere never reach the canvas.
    window.input_.ReleaseAll();
    window.ReportFocusLoss();
    return false;
}

EM_BOOL Window::OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void* userData) {
    const Window& window = *static_cast<Window*>(userData);
    if (window.visibilityListener_) {
        window.visibilityListener_();
    }
    return false;
}

void Window::PollEvents() {
    ReadPad();
    TakePageInput();
}

void Window::ReadPad() {
    pad::State state;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int count = emscripten_get_num_gamepads();
        for (int index = 0; index < count && !state.connected; ++index) {
            EmscriptenGamepadEvent pad;
            if (emscripten_get_gamepad_status(index, &pad) != EMSCRIPTEN_RESULT_SUCCESS ||
                !pad.connected) {
                continue;
            }
            state.connected = true;
            for (int button = 0; button < pad::kButtonCount; ++button) {
                const int standard = kStandardButtons[button];
                state.buttons[button] = standard < pad.numButtons && pad.digitalButton[standard];
            }
            for (int axis = pad::kLeftX; axis <= pad::kRightY; ++axis) {
                state.axes[axis] = axis < pad.numAxes ? static_cast<float>(pad.axis[axis]) : 0;
            }
            const auto trigger = [&pad](int button) {
                return button < pad.numButtons ? static_cast<float>(2 * pad.analogButton[button] - 1)
                                               : -1.0f;
            };
            state.axes[pad::kLeftTrigger] = trigger(kLeftTrigger);
            state.axes[pad::kRightTrigger] = trigger(kRightTrigger);
        }
    }
    input_.SetPad(state);
}

void Window::TakePageInput() {
    double item[3];
    while (brackenfold_take_page_input(item)) {
        const int kind = static_cast<int>(item[0]);
        switch (kind) {
            case kTouchDown:
                MapCursor(item[1], item[2]);
                input_.Press(key::kMouseLeft);
                break;
            case kTouchMove: MapCursor(item[1], item[2]); break;
            case kTouchUp:
                MapCursor(item[1], item[2]);
                input_.Release(key::kMouseLeft);
                break;
            case kKeyDown: input_.Press(static_cast<int>(item[1])); break;
            case kKeyUp: input_.Release(static_cast<int>(item[1])); break;
            default: break;
        }
    }
}

void Window::MapCursor(double targetX, double targetY) {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size(selector_.c_str(), &width, &height);
    if (width <= 0 || height <= 0) {
        return;
    }
    // The element may be shaped otherwise than the canvas; the picture then
    // sits letterboxed inside it, as in the desktop's window.
    const Letterbox box = Letterbox::Fit(canvasWidth_, canvasHeight_, static_cast<int>(width),
                                         static_cast<int>(height));
    input_.MoveMouse(box.ToCanvasX(static_cast<float>(targetX)),
                     box.ToCanvasY(static_cast<float>(targetY)));
}

bool Window::IsMinimised() const {
    EmscriptenVisibilityChangeEvent status;
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
}

}  // namespace platform::web
