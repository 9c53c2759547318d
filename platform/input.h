#pragma once

#include <array>

namespace platform {

// Codes the program tests. Letters use their capital ASCII codes.
namespace key {
constexpr int kMouseLeft = 1;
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

// Keyboard and mouse state. Backends feed it events; the program reads it.
// A key is down while held; its hit count is the number of presses since the
// last ClearHits, which the loop calls after every tick. A press released
// before any tick saw it (a quick tap or click) still reads as down until the
// next ClearHits, so that logic reading the held state sees the press.
class Input {
  public:
    static constexpr int kKeyCount = 256;

    bool KeyDown(int code) const;
    int KeyHit(int code) const;
    float MouseX() const { return mouseX_; }
    float MouseY() const { return mouseY_; }
    // Counts every change of what a tick can read, so that a reader can tell
    // in one comparison that nothing changed since it last looked.
    unsigned Changes() const { return changes_; }

    void Press(int code);
    void Release(int code);
    void MoveMouse(float x, float y);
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
    float mouseX_ = 0;
    float mouseY_ = 0;
    unsigned changes_ = 0;
};

}  // namespace platform
