#pragma once

#include <string_view>

#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/message_box.h"
#include "ui/x11/x_context.h"

namespace teklo::ui {
class TApplication;
}

namespace teklo::ui::x11 {

// The modal error box: a small dialog of our own with the caption, the
// message and one OK button, in the middle of the main form's monitor.
// Its window shows what the dialog paints and hands it the input; the
// window manager's close request ends it too. Meanwhile timers and
// painting go on and the program's other windows take no input.
class XMessageBox final : public MessageBox {
  public:
    XMessageBox(const XContext& context, const TApplication& application);

    // The window the box stands over; 0 for none.
    void SetOwner(Window owner) { m_owner = owner; }

    void ShowError(std::string_view caption, std::string_view message) override;
    // The window of the box on top while one is open, else 0.
    Window Id() const;

  private:
    class Box;

    // Where a box of `size` opens, in screen pixels.
    TRect Place(TSize size) const;

    XContext m_context;
    const TApplication& m_application;
    TFont m_font;
    Window m_owner = 0;
    Box* m_top = nullptr;  // the box on top while one is open
};

}  // namespace teklo::ui::x11
