#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "component.h"
#include "face/color.h"
#include "face/shortcut.h"
#include "font.h"
#include "geometry.h"
#include "graphic_control.h"
#include "hint_manager.h"
#include "input_event.h"
#include "paint_key.h"

namespace teklo::ui {

class TApplication;
class TPopupMenu;
class TextMetrics;

// A top-level window with graphic controls, which it owns and keeps in
// creation order: each later control lies over the earlier ones. The form
// decides what is painted where, what input does (routing the mouse to its
// controls, shortcuts, the context menu, tooltips) and collects the
// rectangles that need painting; the window system behind it only delivers
// input and draws.
class TForm : public TComponent, public HintArea {
  public:
    // The first form of an application becomes its main form.
    TForm(TApplication& application, const TextMetrics& metrics, const SystemColors& colors,
          std::string name);
    ~TForm() override;

    TApplication& Application() const { return m_application; }
    const TextMetrics& Metrics() const { return m_metrics; }
    const SystemColors& Colors() const { return m_colors; }

    // The window's place and look, read by the window system when it makes
    // the window. Left and top are the outer top-left corner on the screen.
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption) { m_caption = std::move(caption); }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    void SetLeft(int left) { m_left = left; }
    void SetTop(int top) { m_top = top; }
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    TRect ClientRect() const { return {0, 0, m_clientWidth, m_clientHeight}; }
    // Where the client area's top-left pixel is on the screen; the window
    // system keeps it current.
    TPoint ClientOrigin() const { return m_clientOrigin; }
    void SetClientOrigin(TPoint origin) { m_clientOrigin = origin; }
    TPoint ClientToScreen(TPoint p) const override {
        return {p.X + m_clientOrigin.X, p.Y + m_clientOrigin.Y};
    }

    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    // The window font serves the resolution rule only (see scaling.h).
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font) { m_font = font; }
    int TextHeight() const { return m_textHeight; }  // pixels of "0" in the window font
    void SetTextHeight(int height) { m_textHeight = height; }
    int PixelsPerInch() const { return m_pixelsPerInch; }  // of the screen
    void SetPixelsPerInch(int pixelsPerInch) { m_pixelsPerInch = pixelsPerInch; }

    const std::string& Hint() const { return m_hint; }
    void SetHint(std::string hint) { m_hint = std::move(hint); }
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show) { m_showHint = show; }

    TPopupMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TPopupMenu* menu) { m_popupMenu = menu; }

    // Whether the window is to be on the screen; a form that is not the
    // main form hides when closed.
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

    // Creates a control on this form, above every control made before.
    template <std::derived_from<TGraphicControl> Control>
    Control& Add(std::string name) {
        auto control = std::make_unique<Control>(*this, std::move(name));
        Control& added = *control;
        m_controls.push_back(std::move(control));
        return added;
    }
    const std::vector<std::unique_ptr<TGraphicControl>>& Controls() const { return m_controls; }

    // Marks a client rectangle for painting; nothing is painted now.
    void InvalidateRect(const TRect& rect);
    void Invalidate() { InvalidateRect(ClientRect()); }
    // The marked rectangles, each within the client area, in marking
    // order, without repeats.
    const std::vector<TRect>& InvalidRects() const { return m_invalid; }
    // The bounding box of the marks, which are cleared; empty when none.
    TRect TakeInvalidRect();
    // Takes the marks one area at a time: the first mark, grown to the
    // bounding box of every mark it overlaps until it overlaps none left.
    // False when nothing is marked. Marks that do not overlap are painted
    // apart, so two small changes far from each other repaint only
    // themselves.
    bool TakePaintArea(TRect& area);

    // Paints `area` (client pixels): the background in Color except under
    // opaque visible controls, then every visible control in creation
    // order, each clipped to its rectangle and `area`. A control whose
    // drawing fails is left as far as it got; its error is reported once
    // painting is done, and the other controls are painted all the same.
    // Returns whether every control drew in full.
    bool Paint(Canvas& canvas, const TRect& area);
    // Writes into `key` everything that decides the pixels Paint draws in
    // `area`: the area, then every drawing call Paint makes there, taken
    // from a paint onto a surface that records them (PaintKeyRecorder)
    // and draws, decodes and reports nothing. False when a control there
    // fails to draw, draws what a key cannot hold, or the key is full;
    // such an area is painted every time.
    bool RecordPaintKey(const TRect& area, PaintKey& key);

    // The control that takes mouse input at a client point: the topmost
    // visible and enabled one whose rectangle holds it.
    TGraphicControl* ControlAt(TPoint p) const;
    // The tooltip owner of a client point: the control there if its
    // tooltip is on, else the form if its own is on.
    HintSource HintSourceAt(TPoint p) const override;

    // Input from the window system, in client pixels: the form's one door
    // for input. While a modal box is up, buttons, motion, the wheel and
    // keys are ignored. Keys count only while the form is active. A control
    // pressed on keeps the mouse until every button is up; a left press and
    // release inside the same control, still enabled, is its click, even if
    // it hid in between. A key goes to the popup menu's shortcuts first. A
    // right button released inside the client area, the menu key and
    // Shift+F10 (when no shortcut took it) open the popup menu if it pops
    // up by itself: at the pointer, or at the client area's top-left corner
    // from the keyboard; a tooltip goes first.
    void Dispatch(const InputEvent& event);
    // Whether the form's window is the active one.
    bool Active() const { return m_active; }
    // The control that holds the mouse while a button is down.
    TGraphicControl* CaptureControl() const { return m_capture; }

    // The user's regional settings may have changed; a form that shows
    // them reads them again.
    virtual void SettingsChanged() {}

    // Closes the form. The main form asks the application to end: the
    // request waits for the event loop, and the window stays until then.
    void Close();

  private:
    // Paints `area` as Paint does and returns whether every control drew
    // in full; the messages of those whose drawing failed go to `errors`
    // when it is given.
    bool Draw(Canvas& canvas, const TRect& area, std::vector<std::string>* errors);

    void WithdrawHint(HintWithdrawal cause) const;
    void SetActive(bool active);
    void DispatchKeyDown(const InputEvent& event);
    void MouseDown(TMouseButton button, TPoint p);
    void MouseMove(TPoint p);
    void MouseUp(TMouseButton button, TPoint p);
    void MouseWheel();
    void MouseLeave(TPoint screen);
    // Offers a key to the popup menu's shortcuts; true when one took it.
    bool KeyDown(TShortCut key);
    void KeyUp(TShortCut key);
    void PopupContextMenu(TPoint screen);

    TApplication& m_application;
    const TextMetrics& m_metrics;
    const SystemColors& m_colors;

    std::string m_caption;
    int m_left = 0;
    int m_top = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    TPoint m_clientOrigin;
    TColor m_color = clWindow;
    TFont m_font;
    int m_textHeight = 13;     // pixels
    int m_pixelsPerInch = 96;  // of the screen
    std::string m_hint;
    bool m_showHint = false;
    TPopupMenu* m_popupMenu = nullptr;
    bool m_visible = false;

    std::vector<std::unique_ptr<TGraphicControl>> m_controls;
    std::vector<TRect> m_invalid;
    std::vector<TRect> m_backgroundPieces;  // both kept to reuse their memory
    std::vector<TRect> m_pieceScratch;
    std::vector<std::string> m_paintErrors;

    TGraphicControl* m_capture = nullptr;
    TGraphicControl* m_leftPressed = nullptr;
    unsigned m_buttonsDown = 0;  // one bit per TMouseButton
    bool m_active = false;
};

}  // namespace teklo::ui
