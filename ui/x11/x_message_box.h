#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/message_box.h"
#include "ui/x11/x_context.h"

namespace teklo::ui::x11 {

class XFormWindow;

// The modal error box: a small dialog of our own with the caption, the
// message and one OK button, in the middle of the main form's monitor.
// Its window shows what the dialog paints and hands it the input; the
// window manager's close request ends it too. Each box is a state of the
// program's one loop: timers and painting go on meanwhile, and the
// program's other windows take no input.
class XMessageBox final : public MessageBox {
  public:
    // The boxes stand over the main form's window while `mainWindow`
    // points at one; the pointer outlives the box.
    XMessageBox(const XContext& context, XFormWindow* const& mainWindow);
    ~XMessageBox() override;
    XMessageBox(const XMessageBox&) = delete;
    XMessageBox& operator=(const XMessageBox&) = delete;

    void ShowError(std::string_view caption, std::string_view message) override;
    bool Showing() const override { return !m_boxes.empty(); }
    // The window of the box on top while one is open, else 0.
    Window Id() const;

  private:
    class Box;

    // Where a box of `size` opens, in screen pixels.
    TRect Place(TSize size) const;
    // Takes the closed boxes off the screen.
    void DropClosed();

    XContext m_context;
    XFormWindow* const& m_mainWindow;
    TFont m_font;
    std::vector<std::unique_ptr<Box>> m_boxes;  // the open boxes, the latest on top
};

}  // namespace teklo::ui::x11
