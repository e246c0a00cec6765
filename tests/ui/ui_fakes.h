#pragma once

// Stand-ins for what the window system provides, with simple rules so
// tests can state exact pixels.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/pixel_image.h"
#include "face/color.h"
#include "ui/application.h"
#include "ui/canvas.h"
#include "ui/form.h"
#include "ui/hint_manager.h"
#include "ui/hint_window.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/message_box.h"
#include "ui/picture.h"
#include "ui/text_metrics.h"
#include "ui/virtual_scheduler.h"

namespace teklo::ui::testing {

inline std::size_t CodePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// Every character is half the character height wide, one pixel more in
// bold; a line is 5 pixels taller than the characters (24 in 29, as the
// bold face at 18 points). A glyph's ink stands one pixel in from both
// sides of its advance and two from the line's top and bottom; a space
// draws nothing, and "j" reaches 3 pixels back over the character before
// it, as a descender's hook does.
class FakeMetrics final : public TextMetrics {
  public:
    int Advance(const TFont& font, std::string_view run) const override {
        ++advanceCalls;
        return static_cast<int>(CodePoints(run)) * AverageCharWidth(font);
    }
    int LineHeight(const TFont& font) const override { return font.Height + 5; }
    int AverageCharWidth(const TFont& font) const override {
        return font.Height / 2 + (font.Bold ? 1 : 0);
    }
    CharacterExtents Extents(const TFont& font, char32_t c) const override {
        ++extentsCalls;
        const int advance = AverageCharWidth(font);
        if (c == U' ') {
            return {advance, {}};
        }
        return {advance, {c == U'j' ? -3 : 1, 2, advance - 1, LineHeight(font) - 2}};
    }

    mutable int advanceCalls = 0;  // runs measured whole
    mutable int extentsCalls = 0;  // characters measured one by one
};

// A colour scheme the test can change between draws.
class SchemeColors final : public SystemColors {
  public:
    Rgb Get(int index) const override { return scheme.at(static_cast<std::size_t>(index)); }
    std::array<Rgb, 32> scheme{};
};

struct CanvasOp {
    enum Kind { Fill, Picture, Text } kind;
    TRect rect;                         // Fill: the rectangle; Picture, Text: the clip
    TPoint at;                          // Picture, Text: top-left
    Rgb color;                          // Fill, Text
    const TPicture* picture = nullptr;  // Picture
    std::string text;                   // Text
};

class RecordingCanvas final : public Canvas {
  public:
    void FillRect(const TRect& rect, Rgb color) override {
        ops.push_back({CanvasOp::Fill, rect, {}, color, nullptr, {}});
    }
    // Like the X surface, keeps a copy of each picture it has drawn and
    // decodes a picture only at its first draw here.
    std::optional<std::string> DrawPicture(TPicture& picture, TPoint topLeft,
                                           const TRect& clip) override {
        const bool held = std::any_of(m_held.begin(), m_held.end(), [&](const auto& copy) {
            return copy.first == &picture && !copy.second.expired();
        });
        if (!held) {
            TPicture::Decoded decoded = picture.Decode();
            m_held.emplace_back(&picture, picture.Lifetime());
            if (decoded.error) {
                return decoded.error;
            }
        }
        ops.push_back({CanvasOp::Picture, clip, topLeft, {}, &picture, {}});
        return std::nullopt;
    }
    void DrawText(TPoint topLeft, std::string_view utf8, const TFont&, Rgb color,
                  const TRect& clip) override {
        ops.push_back({CanvasOp::Text, clip, topLeft, color, nullptr, std::string(utf8)});
    }

    std::vector<CanvasOp> Of(CanvasOp::Kind kind) const {
        std::vector<CanvasOp> found;
        for (const CanvasOp& op : ops) {
            if (op.kind == kind) {
                found.push_back(op);
            }
        }
        return found;
    }

    std::vector<CanvasOp> ops;

  private:
    std::vector<std::pair<const TPicture*, std::weak_ptr<const void>>> m_held;
};

// A picture of a given size whose first decode can be made to fail.
class FakePicture final : public TPicture {
  public:
    FakePicture(int width, int height, std::optional<std::string> firstError = std::nullopt)
        : m_image(art::WhiteImage(width, height, art::PixelFormat::Bgrx)),
          m_firstError(std::move(firstError)) {}

    int Width() const override { return m_image.width; }
    int Height() const override { return m_image.height; }
    Decoded Decode() override {
        ++decodeCalls;
        return {m_image, std::exchange(m_firstError, std::nullopt)};
    }

    int decodeCalls = 0;

  private:
    art::PixelImage m_image;
    std::optional<std::string> m_firstError;
};

// Records the errors shown. A box is closed as soon as it is shown unless
// `staysOpen`; then it is up until Close.
class RecordingMessageBox final : public MessageBox {
  public:
    void ShowError(std::string_view caption, std::string_view message) override {
        shown.push_back(std::string(caption) + ": " + std::string(message));
        m_open = staysOpen;
    }
    bool Showing() const override { return m_open; }
    void Close() { m_open = false; }

    std::vector<std::string> shown;
    bool staysOpen = false;

  private:
    bool m_open = false;
};

// Records the tooltip window's showing and hiding: the texts shown, and a
// log of each call at the virtual moment it came.
class RecordingHintWindow final : public HintWindow {
  public:
    explicit RecordingHintWindow(const VirtualScheduler& clock) : m_clock(clock) {}
    // Logs the pointer the tooltip is shown for; it takes `bounds` there.
    TRect Show(std::string_view text, TPoint pointer) override {
        shown.emplace_back(text);
        log.push_back(std::to_string(m_clock.Now()) + " show " + std::string(text) + " at " +
                      std::to_string(pointer.X) + "," + std::to_string(pointer.Y));
        return bounds;
    }
    void Hide() override {
        ++hidden;
        log.push_back(std::to_string(m_clock.Now()) + " hide");
    }
    std::vector<std::string> shown;
    TRect bounds;
    int hidden = 0;
    std::vector<std::string> log;

  private:
    const VirtualScheduler& m_clock;
};

// An application with an error box and tooltips in virtual time, and one
// form on it of the clock's client size whose text measures by
// FakeMetrics.
struct FormFixture {
    FormFixture() {
        app.SetTitle("Teklo Годинник");
        form.SetClientWidth(131);
        form.SetClientHeight(128);
        form.TakeInvalidRect();
    }

    RecordingMessageBox errors;
    HintSettings hintSettings;
    VirtualScheduler scheduler{&app};  // its ticks report to the application below
    RecordingHintWindow tooltip{scheduler};
    THintManager hints{hintSettings, scheduler, tooltip};
    TApplication app{&errors, &hints};
    FakeMetrics metrics;
    StandardSystemColors colors;
    TForm form{app, metrics, colors, "Form1"};
};

}  // namespace teklo::ui::testing

namespace teklo::ui::testing {

// The clock's layers: two full-size pictures of which the second (9 rows
// short) starts hidden, a text label over them, a 16 x 16 picture at the
// top right and a small label at the top left, all with tooltips but the
// text label.
struct LayeredForm : FormFixture {
    LayeredForm() {
        skin1.SetBounds(0, 0, 128, 128);
        skin1.SetPicture(std::make_unique<FakePicture>(128, 128));
        skin1.SetShowHint(true);
        skin1.SetHint("Програма має контекстне меню скінів");
        skin2.SetBounds(0, 0, 128, 128);
        skin2.SetPicture(std::make_unique<FakePicture>(128, 119));
        skin2.SetShowHint(true);
        skin2.SetHint("Програма має контекстне меню скінів");
        skin2.SetVisible(false);
        TFont timeFont;
        timeFont.Height = 24;
        timeFont.Bold = true;
        timeFont.Color = clWindow;
        time.SetFont(timeFont);
        time.SetBounds(14, 32, 0, 0);
        time.SetCaption("Ломбіс");
        close.SetAutoSize(true);
        close.SetBounds(108, 2, 16, 16);
        close.SetPicture(std::make_unique<FakePicture>(16, 16));
        close.SetShowHint(true);
        close.SetHint("Закрити");
        TFont hintFont;
        hintFont.Height = 8;  // lines of 13 pixels
        hintFont.Bold = true;
        hintFont.Color = clRed;
        menu.SetFont(hintFont);
        menu.SetBounds(3, 2, 0, 0);
        menu.SetCaption("Меню");
        menu.SetShowHint(true);
        menu.SetHint("Контекстне меню скінів");
        form.TakeInvalidRect();
    }

    TImage& skin1 = form.Add<TImage>("Image1");
    TImage& skin2 = form.Add<TImage>("Image2");
    TLabel& time = form.Add<TLabel>("Label1");
    TImage& close = form.Add<TImage>("Image11");
    TLabel& menu = form.Add<TLabel>("Label2");
};

}  // namespace teklo::ui::testing
