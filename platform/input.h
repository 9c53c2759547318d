#pragma once

#include <array>

namespace platform {

// Codes the program tests. Letters and digits use their capital ASCII codes.
namespace key {
constexpr int kMouseLeft = 1;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
// Either Shift key.
constexpr int kShift = 16;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kA = 65;
constexpr int kD = 68;
constexpr int kN = 78;
constexpr int kP = 80;
constexpr int kS = 83;
constexpr int kW = 87;
}  // namespace key

// A gamepad in the common layout (face buttons A at the bottom, B right, X
// left, Y at the top). Its buttons take codes after the keyboard's, so that
// they are held, hit, recorded and bound as keys are; its sticks and
// triggers are axes.
namespace pad {
// In the order GLFW and the browsers' standard mapping agree on.
constexpr int kA = 224;
constexpr int kB = 225;
constexpr int kX = 226;
constexpr int kY = 227;
constexpr int kLeftShoulder = 228;
constexpr int kRightShoulder = 229;
constexpr int kBack = 230;
constexpr int kStart = 231;
constexpr int kGuide = 232;
constexpr int kLeftThumb = 233;
constexpr int kRightThumb = 234;
constexpr int kDpadUp = 235;
constexpr int kDpadRight = 236;
constexpr int kDpadDown = 237;
constexpr int kDpadLeft = 238;
constexpr int kFirstButton = kA;
constexpr int kButtonCount = 15;

// Sticks from -1 (left, up) to 1 (right, down); triggers from -1 (let go) to 1.
enum Axis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger, kAxisCount };

// What a backend reads from the pad at one moment.
struct State {
    bool connected = false;
    std::array<bool, kButtonCount> buttons{};
    std::array<float, kAxisCount> axes{};
};
}  // namespace pad

// Keyboard, mouse and gamepad state. Backends feed it events; the program reads it.
// A key is down while held; its hit count is the number of presses since the
// last ClearHits, which the loop calls after every tick. A press released
// before any tick saw it (a quick tap or click) still reads as down until the
// next ClearHits, so that logic reading the held state sees the press.
// The pad's axes are read as they are at the tick and as they were at the
// tick before, so that a stick pushed past a mark can be told as a press.
class Input {
  public:
    static constexpr int kKeyCount = 256;

    bool KeyDown(int code) const;
    int KeyHit(int code) const;
    float MouseX() const { return mouseX_; }
    float MouseY() const { return mouseY_; }
    float PadAxis(int axis) const;
    float PreviousPadAxis(int axis) const;
    // Counts every change of what a tick can read, so that a reader can tell
    // in one comparison that nothing changed since it last looked.
    unsigned Changes() const { return changes_; }

    void Press(int code);
    void Release(int code);
    void MoveMouse(float x, float y);
    void SetPadAxis(int axis, float value);
    // Takes what the pad reads now: a button that changed is pressed or
    // released, the axes are set; an unplugged pad lets go of everything.
    void SetPad(const pad::State& state);
    void ClearHits();
    void ReleaseAll();
    // Puts a key in a recorded state for the coming tick: held or not, and
    // pressed afresh (one hit) or not, whatever came before.
    void Set(int code, bool down, bool hit);

  private:
    static bool Valid(int code) { return code >= 0 && code < kKeyCount; }

    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> releaseAfterTick_{};
    std::array<int, kKeyCount> hits_{};
    std::array<float, pad::kAxisCount> axes_{};
    std::array<float, pad::kAxisCount> previousAxes_{};
    float mouseX_ = 0;
    float mouseY_ = 0;
    unsigned changes_ = 0;
};

}  // namespace platform
