#pragma once

#include <string_view>

namespace teklo::ui {

// The window system's modal error box: the caption, the message and one OK
// button. Returns once the user has closed it.
class MessageBox {
  public:
    virtual ~MessageBox() = default;
    virtual void ShowError(std::string_view caption, std::string_view message) = 0;
};

}  // namespace teklo::ui
