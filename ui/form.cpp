#include "form.h"

#include <algorithm>
#include <exception>

#include "application.h"
#include "exceptions.h"
#include "paint_key_recorder.h"
#include "popup_menu.h"

namespace teklo::ui {
namespace {

unsigned ButtonBit(TMouseButton button) {
    return 1u << static_cast<unsigned>(button);
}

}  // namespace

TForm::TForm(TApplication& application, const TextMetrics& metrics, const SystemColors& colors,
             std::string name)
    : TComponent(std::move(name)),
      m_application(application),
      m_metrics(metrics),
      m_colors(colors) {
    m_application.FormCreated(*this);
}

TForm::~TForm() {
    if (THintManager* hints = m_application.HintManager()) {
        hints->AreaDestroyed(*this);
    }
    m_application.FormDestroyed(*this);
}

void TForm::SetClientWidth(int width) {
    if (m_clientWidth == width) {
        return;
    }
    m_clientWidth = width;
    Invalidate();
}

void TForm::SetClientHeight(int height) {
    if (m_clientHeight == height) {
        return;
    }
    m_clientHeight = height;
    Invalidate();
}

void TForm::SetColor(TColor color) {
    if (m_color == color) {
        return;
    }
    m_color = color;
    Invalidate();
}

void TForm::InvalidateRect(const TRect& rect) {
    const TRect mark = rect.Intersect(ClientRect());
    if (mark.IsEmpty() || std::ranges::find(m_invalid, mark) != m_invalid.end()) {
        return;
    }
    m_invalid.push_back(mark);
}

TRect TForm::TakeInvalidRect() {
    TRect bounds;
    for (const TRect& mark : m_invalid) {
        bounds = bounds.Union(mark);
    }
    m_invalid.clear();
    return bounds;
}

bool TForm::TakePaintArea(TRect& area) {
    if (m_invalid.empty()) {
        return false;
    }
    area = m_invalid.front();
    m_invalid.erase(m_invalid.begin());
    for (bool grown = true; grown;) {
        grown = false;
        for (auto it = m_invalid.begin(); it != m_invalid.end();) {
            if (area.Intersect(*it).IsEmpty()) {
                ++it;
                continue;
            }
            area = area.Union(*it);
            it = m_invalid.erase(it);
            grown = true;
        }
    }
    return true;
}

bool TForm::Draw(Canvas& canvas, const TRect& area, std::vector<std::string>* errors) {
    const TRect target = area.Intersect(ClientRect());
    if (target.IsEmpty()) {
        return true;
    }
    // The background goes only where no visible opaque control will cover
    // it: the area is cut into the pieces left outside each such control.
    // A control over the whole of a piece leaves nothing of it.
    m_backgroundPieces.clear();
    m_backgroundPieces.push_back(target);
    std::vector<TRect>& remaining = m_pieceScratch;
    for (const auto& control : m_controls) {
        if (m_backgroundPieces.empty()) {
            break;
        }
        if (!control->Visible() || !control->IsOpaque()) {
            continue;
        }
        const TRect& hole = control->BoundsRect();
        if (m_backgroundPieces.size() == 1 && hole.Contains(m_backgroundPieces.front())) {
            m_backgroundPieces.clear();  // as most areas are: all under one picture
            break;
        }
        remaining.clear();
        for (const TRect& piece : m_backgroundPieces) {
            if (!hole.Contains(piece)) {
                ForEachPieceOutside(piece, hole,
                                    [&](const TRect& outside) { remaining.push_back(outside); });
            }
        }
        m_backgroundPieces.swap(remaining);
    }
    // The form's colour follows the same rule as text colours; a system
    // colour is looked up at every paint.
    if (!m_backgroundPieces.empty()) {
        const Rgb background = ResolveTextColor(m_color, m_colors);
        for (const TRect& piece : m_backgroundPieces) {
            canvas.FillRect(piece, background);
        }
    }

    // The visible controls that meet the area, in creation order, each
    // clipped to its rectangle and the area.
    bool whole = true;
    for (const auto& control : m_controls) {
        const TRect& bounds = control->BoundsRect();
        // Most visible controls lie beside a small area: told by their
        // edges before their common part is worked out.
        if (!control->Visible() || bounds.Right <= target.Left || target.Right <= bounds.Left ||
            bounds.Bottom <= target.Top || target.Bottom <= bounds.Top) {
            continue;
        }
        const TRect clip = bounds.Intersect(target);
        if (clip.IsEmpty()) {
            continue;
        }
        try {
            control->Paint(canvas, clip);
        } catch (const std::exception& error) {
            whole = false;
            if (errors != nullptr) {
                errors->emplace_back(error.what());
            }
        }
    }
    return whole;
}

bool TForm::Paint(Canvas& canvas, const TRect& area) {
    // Reported after painting, so an error box never opens halfway through
    // a frame.
    if (Draw(canvas, area, &m_paintErrors)) {
        return true;
    }
    std::vector<std::string> errors;
    errors.swap(m_paintErrors);
    for (const std::string& message : errors) {
        m_application.ReportError(message);
    }
    return false;
}

bool TForm::RecordPaintKey(const TRect& area, PaintKey& key) {
    key.Clear();
    const TRect target = area.Intersect(ClientRect());
    const std::uint32_t words[] = {PaintKey::Word(PaintKeyPart::Area), PaintKey::Word(target.Left),
                                   PaintKey::Word(target.Top), PaintKey::Word(target.Right),
                                   PaintKey::Word(target.Bottom)};
    key.AddWords(words);
    PaintKeyRecorder recorder(key);
    // A failure is not reported here: the paint of the area meets it again
    // and reports it then.
    return Draw(recorder, area, nullptr) && recorder.Keyed() && !key.Full();
}

TGraphicControl* TForm::ControlAt(TPoint p) const {
    if (!ClientRect().Contains(p)) {
        return nullptr;
    }
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TGraphicControl& control = **it;
        if (control.Visible() && control.Enabled() && control.BoundsRect().Contains(p)) {
            return &control;
        }
    }
    return nullptr;
}

HintSource TForm::HintSourceAt(TPoint p) const {
    if (const TGraphicControl* control = ControlAt(p); control != nullptr && control->ShowHint()) {
        return {control, control->Hint()};
    }
    if (m_showHint && ClientRect().Contains(p)) {
        return {this, m_hint};
    }
    return {};
}

void TForm::WithdrawHint(HintWithdrawal cause) const {
    if (THintManager* hints = m_application.HintManager()) {
        hints->Withdraw(cause);
    }
}

void TForm::MouseDown(TMouseButton button, TPoint p) {
    WithdrawHint(HintWithdrawal::MouseButton);
    if (m_buttonsDown == 0) {
        m_capture = ControlAt(p);
    }
    m_buttonsDown |= ButtonBit(button);
    if (button == TMouseButton::mbLeft) {
        m_leftPressed = m_capture;
    }
}

void TForm::MouseMove(TPoint p) {
    if (THintManager* hints = m_application.HintManager()) {
        hints->PointerMoved(*this, p);
    }
}

void TForm::MouseUp(TMouseButton button, TPoint p) {
    WithdrawHint(HintWithdrawal::MouseButton);
    m_buttonsDown &= ~ButtonBit(button);
    TGraphicControl* clicked = nullptr;
    if (button == TMouseButton::mbLeft) {
        // The pressed control holds the mouse until the release, also when
        // it was hidden meanwhile (the blinking hint).
        if (m_leftPressed != nullptr && m_leftPressed->Enabled() &&
            m_leftPressed->BoundsRect().Contains(p)) {
            clicked = m_leftPressed;
        }
        m_leftPressed = nullptr;
    }
    if (m_buttonsDown == 0) {
        m_capture = nullptr;
    }
    if (clicked != nullptr) {
        RunHandler([clicked] { clicked->Click(); }, &m_application);
    }
}

void TForm::MouseWheel() {
    WithdrawHint(HintWithdrawal::Wheel);
}

void TForm::MouseLeave(TPoint screen) {
    if (THintManager* hints = m_application.HintManager()) {
        hints->PointerLeft(screen);
    }
}

bool TForm::KeyDown(TShortCut key) {
    WithdrawHint(HintWithdrawal::Key);
    return m_popupMenu != nullptr && m_popupMenu->IsShortCut(key, &m_application);
}

void TForm::KeyUp(TShortCut) {
    WithdrawHint(HintWithdrawal::Key);
}

void TForm::PopupContextMenu(TPoint screen) {
    if (m_popupMenu == nullptr || !m_popupMenu->AutoPopup()) {
        return;
    }
    WithdrawHint(HintWithdrawal::MenuCommand);
    m_popupMenu->Popup(screen, &m_application);
}

void TForm::SetActive(bool active) {
    m_active = active;
    if (THintManager* hints = m_application.HintManager()) {
        hints->SetActive(active);
    }
}

void TForm::DispatchKeyDown(const InputEvent& event) {
    if (KeyDown(event.shortCut)) {
        return;
    }
    // The keyboard's context-menu request, when no shortcut took the key.
    if (event.VirtualKey() == vk::Apps || event.shortCut == (FunctionKey(10) | scShift)) {
        PopupContextMenu(m_clientOrigin);
    }
}

void TForm::Dispatch(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    const bool userInput = event.kind == Kind::ButtonDown || event.kind == Kind::ButtonUp ||
                           event.kind == Kind::Motion || event.kind == Kind::Wheel ||
                           event.kind == Kind::KeyDown || event.kind == Kind::KeyUp;
    if (userInput && m_application.Modal()) {
        return;
    }
    switch (event.kind) {
        case Kind::ButtonDown:
            MouseDown(event.button, event.point);
            break;
        case Kind::ButtonUp:
            MouseUp(event.button, event.point);
            // The right button's release inside the client area is the
            // context-menu request, whichever control lies there.
            if (event.button == TMouseButton::mbRight && ClientRect().Contains(event.point)) {
                PopupContextMenu(event.screen);
            }
            break;
        case Kind::Motion:
        case Kind::Enter:
            MouseMove(event.point);
            break;
        case Kind::Wheel:
            MouseWheel();
            break;
        case Kind::Leave:
            // Into the frame or out of the program's windows: either ends
            // a tooltip at once.
            MouseLeave(event.screen);
            break;
        case Kind::KeyDown:
            if (m_active) {
                DispatchKeyDown(event);
            }
            break;
        case Kind::KeyUp:
            if (m_active) {
                KeyUp(event.shortCut);
            }
            break;
        case Kind::Activated:
        case Kind::Deactivated:
            SetActive(event.kind == Kind::Activated);
            break;
    }
}

void TForm::Close() {
    if (m_application.MainForm() == this) {
        m_application.Terminate();
    } else {
        m_visible = false;
    }
}

}  // namespace teklo::ui
