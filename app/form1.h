#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/time_text_fit.h"
#include "art/jpeg_decoder.h"
#include "face/clock_face.h"
#include "face/time_format.h"
#include "face/wall_clock.h"
#include "ui/form.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/menu_item.h"
#include "ui/popup_menu.h"
#include "ui/scaling.h"
#include "ui/timer.h"

namespace teklo::app {

// The colours the window draws text in, for a palette screen to keep.
std::vector<Rgb> TextColors(const SystemColors& colors);

// Reads the user's time format; asked at the building and again whenever
// the regional settings may have changed.
using TimeFormatReader = std::function<TTimeFormatSettings()>;

// The main window: the controls of the window layout, the four timers and
// the clock face they show. Every change of the face reaches the controls
// and the timers through Bind; every handler does one thing.
class TForm1 final : public ui::TForm, private FaceObserver {
  public:
    // Builds the window from its layout; the timers start during the
    // building, and the popup menu opens through `menus`. `textHeight` is
    // the height of "0" in the window font on this screen, which decides
    // the layout's scaling. Throws when a picture header cannot be read or
    // a timer is refused.
    TForm1(ui::TApplication& application, ui::MenuPresenter& menus, const ui::TextMetrics& metrics,
           const SystemColors& colors, ui::TimerScheduler& scheduler, const WallClock& clock,
           TimeFormatReader readTimeFormat, const art::DecodeSettings& decode, int pixelsPerInch,
           int textHeight);
    ~TForm1() override;

    const TClockFace& Face() const { return m_face; }
    TClockFace& Face() { return m_face; }

    ui::TImage* Image(int k) const { return m_images.at(static_cast<std::size_t>(k - 1)); }
    ui::TImage* Image11() const { return m_image11; }
    ui::TLabel* Label1() const { return m_label1; }
    // Where the skin shown puts its time on this screen.
    const TimeTextBox& TimeBox() const { return m_timeBox; }
    ui::TLabel* Label2() const { return m_label2; }
    ui::TTimer& Timer(int n) { return *m_timers.at(static_cast<std::size_t>(n - 1)); }
    ui::TPopupMenu& PopupMenu1() { return *m_popupMenu1; }

    // The time format is read again; the next clock tick shows it.
    void SettingsChanged() override;

    // The clock tick: the time of day into Label1.
    void Timer1Timer(ui::TComponent& sender);
    // The hint's blink, as face/hint_blink.h has it: Timer2 hides "Меню",
    // Timer3 shows it again, Timer4 switches Timer3 on.
    void Timer2Timer(ui::TComponent& sender);
    void Timer3Timer(ui::TComponent& sender);
    void Timer4Timer(ui::TComponent& sender);
    // The close picture's click: ends the program.
    void Image11Click(ui::TComponent& sender);
    // The "Меню" hint's click: the first skin.
    void Label2Click(ui::TComponent& sender);
    // The skin items' clicks, N11Click to N101Click, each applying its own
    // skin.
    void SkinItemClick(SkinIndex k);
    // "Вихід": ends the program.
    void N2Click(ui::TComponent& sender);

  private:
    // The time text's size and place as the face's skin sets them.
    struct SkinBox {
        SkinIndex skin;  // whose picture's field holds the text
        int size;        // points
        int left;        // layout pixels
        int top;         // layout pixels
        friend bool operator==(const SkinBox&, const SkinBox&) = default;
    };

    void FaceChanged() override { Bind(); }
    // Sets every control and timer that shows the face from the face: the
    // pictures' visibility, Label1's text, colour and box, Label2's
    // visibility and the switches of the hint's timers. Each setter given
    // the value it holds does nothing, so a change touches only what it
    // changes.
    void Bind();
    void BuildControls(const art::DecodeSettings& decode);
    void BuildTimer(ui::TimerScheduler& scheduler, int timer, bool enabled, std::uint32_t interval);
    void BuildPopupMenu(ui::MenuPresenter& menus);
    // Lays the time text out in m_timeBox (see FitTimeText in
    // app/time_text_fit.h) and sets Label1 to show it so. The layout is
    // worked out again only when the text's shape changed: its length or
    // its characters other than digits, or the box.
    void FitTimeText(bool boxChanged);

    const WallClock& m_clock;
    TimeFormatReader m_readTimeFormat;
    TTimeFormatSettings m_settings;
    TClockFace m_face;
    ui::TScale m_scale;                // the face's ratio to the screen
    std::optional<SkinBox> m_skinBox;  // the face's as last bound; none before
    TimeTextBox m_timeBox;             // m_skinBox on the screen
    std::string m_fittedShape;         // the text last laid out, its digits as 0
    std::string m_shapeScratch;        // the shape of the text now, its storage reused
    std::array<ui::TImage*, kSkinCount> m_images{};
    ui::TImage* m_image11 = nullptr;
    ui::TLabel* m_label1 = nullptr;
    ui::TLabel* m_label2 = nullptr;
    std::array<std::unique_ptr<ui::TTimer>, 4> m_timers;
    std::unique_ptr<ui::TPopupMenu> m_popupMenu1;
};

}  // namespace teklo::app
