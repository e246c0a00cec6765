#pragma once

// The person at the desk during a simulated month: the pointer comes and
// goes, rests and moves over the clock; now and then a skin is picked with
// its function key or from the context menu. Every choice comes from one
// seeded generator, so a run does the same things at the same moments.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string_view>

#include "app/form1.h"
#include "face/skin_table.h"
#include "ui/hint_window.h"
#include "ui/input_event.h"
#include "ui/menu_presenter.h"
#include "ui/virtual_scheduler.h"

namespace teklo::app::testing {

// Where the pointer is, and the moment it last came in or moved.
struct Pointer {
    ui::TPoint at;
    bool inside = false;
    std::uint64_t movedAt = 0;  // milliseconds
};

// The tooltip a client point of the main window has as its controls now
// lie: the hint label and the close picture on top, the time label without
// one, every skin picture with the same; empty where there is none.
inline std::string_view ExpectedHint(const TForm1& form, ui::TPoint p) {
    if (form.Label2()->Visible() && form.Label2()->BoundsRect().Contains(p)) {
        return "Контекстне меню скінів";
    }
    if (form.Image11()->BoundsRect().Contains(p)) {
        return "Закрити";
    }
    if (form.Label1()->BoundsRect().Contains(p)) {
        return {};
    }
    if (ui::TRect{0, 0, 128, 128}.Contains(p)) {
        return "Програма має контекстне меню скінів";
    }
    return {};
}

struct TooltipTally {
    std::uint64_t shows = 0;
    std::uint64_t hidesByTime = 0;  // exactly the hide pause after showing
    std::uint64_t hidesEarly = 0;   // withdrawn before that
    std::uint64_t wrong = 0;        // a wrong text, place or wait, or a show or hide out of turn
    bool up = false;
    std::uint64_t shownAt = 0;  // milliseconds
};

// The tooltip window, checking each showing against the pointer and the
// layout as they are at that moment. It keeps counts only, so it holds no
// more memory on the last day than on the first.
class CheckingHintWindow final : public ui::HintWindow {
  public:
    CheckingHintWindow(const ui::VirtualScheduler& scheduler, const TForm1& form,
                       const Pointer& pointer)
        : m_scheduler(scheduler), m_form(form), m_pointer(pointer) {}

    ui::TRect Show(std::string_view text, ui::TPoint pointer) override {
        const std::uint64_t now = m_scheduler.Now();
        const ui::TPoint resting = m_form.ClientToScreen(m_pointer.at);
        // The first tooltip waits the pause from the last move; the next
        // owner's, with no short pause, shows at the move itself.
        const std::uint64_t rested = now - m_pointer.movedAt;
        const bool right = !tally.up && m_pointer.inside && !text.empty() &&
                           text == ExpectedHint(m_form, m_pointer.at) && pointer == resting &&
                           (rested == 0 || rested == 500);
        tally.wrong += right ? 0 : 1;
        ++tally.shows;
        tally.up = true;
        tally.shownAt = now;
        return {};
    }

    void Hide() override {
        tally.wrong += tally.up ? 0 : 1;
        const bool byTime = m_scheduler.Now() - tally.shownAt == 2500;
        ++(byTime ? tally.hidesByTime : tally.hidesEarly);
        tally.up = false;
    }

    TooltipTally tally;

  private:
    const ui::VirtualScheduler& m_scheduler;
    const TForm1& m_form;
    const Pointer& m_pointer;
};

// The context menu, picking the entry it is told to once the user's input
// has been handled, as the loop hands a pick back.
class PickingPresenter final : public ui::MenuPresenter {
  public:
    void Present(ui::TPopupMenu&, ui::TPoint screen, ui::MenuClosed closed) override {
        ++presented;
        openedAt = screen;
        m_closed = std::move(closed);
    }
    void Forget(const ui::TPopupMenu&) override { m_closed = nullptr; }
    // Closes the open menu with the pick; nothing when none is open.
    void Close() {
        ui::MenuClosed closed = std::move(m_closed);
        if (closed) {
            closed(pick);
        }
    }

    std::optional<std::size_t> pick;
    std::uint64_t presented = 0;
    ui::TPoint openedAt;

  private:
    ui::MenuClosed m_closed;
};

struct SkinTally {
    std::uint64_t byKey = 0;
    std::uint64_t byMenu = 0;
    std::uint64_t kept = 0;     // the menu dismissed, or its separator picked
    std::uint64_t wrong = 0;    // a pick that did not show its skin, or a menu not opened
    std::uint64_t firstAt = 0;  // milliseconds; the first skin applied
};

class MonthUser {
  public:
    MonthUser(TForm1& form, const ui::VirtualScheduler& scheduler, PickingPresenter& presenter,
              Pointer& pointer, std::uint32_t seed)
        : m_form(form),
          m_scheduler(scheduler),
          m_presenter(presenter),
          m_pointer(pointer),
          m_random(seed) {
        m_nextPointerAt = Between(1'000, 120'000);
        // The hint blinks from the start until the first skin is picked.
        m_nextSkinAt = Between(10 * kMinute, 3 * kHour);
    }

    std::uint64_t NextAt() const { return std::min(m_nextPointerAt, m_nextSkinAt); }

    // Does what falls due at the scheduler's moment.
    void Act() {
        const std::uint64_t now = m_scheduler.Now();
        if (now == m_nextPointerAt) {
            MovePointer(now);
        }
        if (now == m_nextSkinAt) {
            PickSkin(now);
        }
    }

    const SkinTally& Skins() const { return m_skins; }

  private:
    using Kind = ui::InputEvent::Kind;
    static constexpr std::uint64_t kMinute = 60'000;  // milliseconds
    static constexpr std::uint64_t kHour = 60 * kMinute;

    std::uint64_t Between(std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(m_random);
    }
    ui::TPoint AnyClientPoint() {
        return {
            static_cast<int>(Between(0, static_cast<std::uint64_t>(m_form.ClientWidth() - 1))),
            static_cast<int>(Between(0, static_cast<std::uint64_t>(m_form.ClientHeight() - 1)))};
    }
    // Short rests end before a tooltip shows, middling ones withdraw it
    // while it is up, long ones outlast it.
    std::uint64_t Rest() { return Between(50, 8'000); }

    void Send(const ui::InputEvent& event) { m_form.Dispatch(event); }

    void MovePointer(std::uint64_t now) {
        if (!m_pointer.inside) {
            m_pointer = {AnyClientPoint(), true, now};
            Send(ui::InputEvent::Pointer(Kind::Enter, m_pointer.at,
                                         m_form.ClientToScreen(m_pointer.at)));
            m_nextPointerAt = now + Rest();
            return;
        }
        const std::uint64_t choice = Between(0, 99);
        if (choice < 60) {
            m_pointer.at = AnyClientPoint();
            m_pointer.movedAt = now;
            Send(ui::InputEvent::Pointer(Kind::Motion, m_pointer.at,
                                         m_form.ClientToScreen(m_pointer.at)));
            m_nextPointerAt = now + Rest();
        } else if (choice < 85) {
            m_pointer.inside = false;
            Send(ui::InputEvent::Of(Kind::Leave));
            m_nextPointerAt = now + Between(kMinute, 30 * kMinute);
        } else {
            Send(ui::InputEvent::Pointer(Kind::Wheel, m_pointer.at,
                                         m_form.ClientToScreen(m_pointer.at)));
            m_nextPointerAt = now + Rest();
        }
    }

    void PickSkin(std::uint64_t now) {
        SkinIndex expected = m_form.Face().VisibleSkin();
        if (Between(0, 1) == 0) {
            // The pointer comes in first when it is away. Entries 0 to 9 are
            // the skins, 10 the separator; 11, the exit, is never picked.
            // -1 dismisses the menu.
            if (!m_pointer.inside) {
                m_pointer = {AnyClientPoint(), true, now};
                Send(ui::InputEvent::Pointer(Kind::Enter, m_pointer.at,
                                             m_form.ClientToScreen(m_pointer.at)));
            }
            const auto entry = static_cast<int>(Between(0, 11)) - 1;
            m_presenter.pick = entry < 0 ? std::nullopt : std::optional<std::size_t>(entry);
            const std::uint64_t presented = m_presenter.presented;
            const ui::TPoint screen = m_form.ClientToScreen(m_pointer.at);
            Send(ui::InputEvent::Button(Kind::ButtonDown, ui::TMouseButton::mbRight, m_pointer.at,
                                        screen));
            Send(ui::InputEvent::Button(Kind::ButtonUp, ui::TMouseButton::mbRight, m_pointer.at,
                                        screen));
            m_presenter.Close();
            m_skins.wrong +=
                m_presenter.presented == presented + 1 && m_presenter.openedAt == screen ? 0 : 1;
            if (entry >= 0 && entry < kSkinCount) {
                expected = entry + 1;
                ++m_skins.byMenu;
                Applied(now);
            } else {
                ++m_skins.kept;
            }
        } else {
            expected = static_cast<SkinIndex>(Between(1, kSkinCount));
            Send(ui::InputEvent::Key(Kind::KeyDown, FunctionKey(expected)));
            Send(ui::InputEvent::Key(Kind::KeyUp, FunctionKey(expected)));
            ++m_skins.byKey;
            Applied(now);
        }
        // The time stands at the skin's left edge with its line's centre
        // where the skin's line has it, drawn smaller where the skin's
        // field is too narrow for it at the skin's height.
        const TSkin& skin = SkinAt(expected);
        const ui::TLabel& label = *m_form.Label1();
        const int skinLine = PointsToPixels(skin.TimeSize, 96) + 5;  // the test's font measures
        const int centre = label.Top() * 2 + label.Height();
        const bool shown = m_form.Face().VisibleSkin() == expected &&
                           m_form.Image(expected)->Visible() && label.Left() == skin.TimeLeft &&
                           std::abs(centre - (skin.TimeTop * 2 + skinLine)) <= 1;
        m_skins.wrong += shown ? 0 : 1;
        m_nextSkinAt = now + Between(kHour, 12 * kHour);
    }

    void Applied(std::uint64_t now) {
        if (m_skins.firstAt == 0) {
            m_skins.firstAt = now;
        }
    }

    TForm1& m_form;
    const ui::VirtualScheduler& m_scheduler;
    PickingPresenter& m_presenter;
    Pointer& m_pointer;
    std::mt19937 m_random;
    std::uint64_t m_nextPointerAt = 0;  // milliseconds
    std::uint64_t m_nextSkinAt = 0;     // milliseconds
    SkinTally m_skins;
};

}  // namespace teklo::app::testing
