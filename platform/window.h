#pragma once

#include <utility>

namespace platform {

// The program's window as the loop sees it.
class Window {
  public:
    virtual ~Window() = default;

    virtual bool ShouldClose() const = 0;
    virtual void RequestClose() = 0;
    // Delivers pending input and window events without waiting.
    virtual void PollEvents() = 0;
    // Sleeps until an event arrives or the timeout runs out, then delivers events.
    virtual void WaitEvents(double timeoutSeconds) = 0;
    virtual bool IsMinimised() const = 0;
    // Re-reads the window's size; returns false while the window has no area.
    virtual bool RefreshSize() = 0;
    virtual void Present() = 0;
    // The most frames a second worth drawing: the screen's refresh rate.
    // 0 when frames follow the ticks, one after each pass that ticked.
    virtual int RefreshRate() const { return 0; }

    // Whether the window lost the keyboard focus since the last call. A loss
    // between two passes of the loop is kept even when the focus is back by then.
    bool TakeFocusLoss() { return std::exchange(focusLost_, false); }
    // Whether the window's picture was lost or must be drawn anew (resized,
    // exposed, focused or not) since the last call.
    bool TakeRedraw() { return std::exchange(redraw_, false); }

  protected:
    // Called by a backend when the window loses the keyboard focus.
    void ReportFocusLoss() { focusLost_ = true; }
    void RequestRedraw() { redraw_ = true; }

  private:
    bool focusLost_ = false;
    bool redraw_ = false;
};

}  // namespace platform
