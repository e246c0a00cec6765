#pragma once

namespace teklo::ui {

class TApplication;

// The window system's message loop: shows the main form, then delivers
// events and paints until the application is terminated, and returns.
class EventLoop {
  public:
    virtual ~EventLoop() = default;
    virtual void Run(TApplication& application) = 0;
};

}  // namespace teklo::ui
