#pragma once

#include <string_view>

namespace teklo::ui {

// The window system's modal error box: the caption, the message and one OK
// button. ShowError opens a box and returns at once; the box stays until
// the user closes it, and each error has a box of its own, the latest on
// top. While any box is up the program is modal.
class MessageBox {
  public:
    virtual ~MessageBox() = default;
    virtual void ShowError(std::string_view caption, std::string_view message) = 0;
    // Whether a box is open.
    virtual bool Showing() const = 0;
};

}  // namespace teklo::ui
