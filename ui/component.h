#pragma once

#include <functional>
#include <string>
#include <utility>

namespace teklo::ui {

// Anything the window layout builds: it has a name, and its events hand
// themselves to their handlers as the sender.
class TComponent {
  public:
    explicit TComponent(std::string name) : m_name(std::move(name)) {}
    virtual ~TComponent() = default;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return m_name; }

  private:
    std::string m_name;
};

using TNotifyEvent = std::function<void(TComponent& sender)>;

}  // namespace teklo::ui
