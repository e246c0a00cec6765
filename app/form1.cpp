#include "app/form1.h"

#include <algorithm>
#include <string>

#include "app/window_layout.h"
#include "art/bmp_reader.h"
#include "art/menu_glyph.h"
#include "art/picture_streams.h"
#include "art/text_fields.h"
#include "face/clock_ticks.h"
#include "face/hint_blink.h"
#include "face/skin_table.h"
#include "ui/application.h"
#include "ui/jpeg_graphic.h"
#include "ui/scaling.h"

namespace teklo::app {

namespace {

ui::TFont LabelFont(int height) {
    ui::TFont font;
    font.Name = std::string(kLabelFontName);
    font.Height = height;
    font.Bold = true;
    return font;
}

// The clock timer runs throughout; the other three are the hint's blink.
constexpr std::uint32_t kClockInterval = 1000;  // milliseconds

// The handlers of Timer1 to Timer4.
constexpr void (TForm1::*kTimerHandlers[])(ui::TComponent&) = {
    &TForm1::Timer1Timer, &TForm1::Timer2Timer, &TForm1::Timer3Timer, &TForm1::Timer4Timer};

// The skin items' names, N11 to N101, in skin order.
std::string SkinItemName(SkinIndex k) {
    return "N" + std::to_string(k) + "1";
}

// The menu picture as one skin item holds it: its own copy of the bitmap,
// read whole and halved into the 16 x 16 glyph.
art::MenuGlyph ReadMenuGlyph() {
    auto bitmap = art::ReadBmp(art::MenuPictureStream());
    if (auto* error = std::get_if<std::string>(&bitmap)) {
        throw ui::Exception(*error);
    }
    return art::HalveMenuPicture(std::get<art::RgbImage>(bitmap));
}

}  // namespace

std::vector<Rgb> TextColors(const SystemColors& colors) {
    std::vector<Rgb> out{ResolveTextColor(clRed, colors)};
    for (const TSkin& skin : Skins) {
        out.push_back(ResolveTextColor(skin.TimeColor, colors));
    }
    return out;
}

TForm1::TForm1(ui::TApplication& application, ui::MenuPresenter& menus,
               const ui::TextMetrics& metrics, const SystemColors& colors,
               ui::TimerScheduler& scheduler, const WallClock& clock,
               TimeFormatReader readTimeFormat, const art::DecodeSettings& decode,
               int pixelsPerInch, int textHeight)
    : ui::TForm(application, metrics, colors, "Form1"),
      m_clock(clock),
      m_readTimeFormat(std::move(readTimeFormat)),
      m_settings(m_readTimeFormat()) {
    SetCaption(std::string(kFormCaption));
    SetLeft(kFormLeft);
    SetTop(kFormTop);
    SetClientWidth(kFormClientWidth);
    SetClientHeight(kFormClientHeight);
    SetColor(kFormColor);
    ui::TFont windowFont;
    windowFont.Height = kFormFontHeight;
    SetFont(windowFont);
    SetTextHeight(kFormTextHeight);
    // The whole face is drawn at the layout's ratio to the screen, pictures
    // and the places and sizes each skin sets alike.
    m_scale = {textHeight > 0 ? textHeight : kFormTextHeight, kFormTextHeight};
    BuildControls(decode);
    ui::ScaleToScreen(*this, pixelsPerInch, textHeight);
    // The timers in the order the layout builds them, the popup menu
    // between the first and the second.
    BuildTimer(scheduler, 1, true, kClockInterval);
    BuildPopupMenu(menus);
    for (const BlinkTimer& row : kHintBlink) {
        BuildTimer(scheduler, row.timer, row.runsAtStart, row.interval);
    }
    m_face.SetObserver(this);
    Bind();
}

TForm1::~TForm1() {
    m_face.SetObserver(nullptr);
}

void TForm1::BuildControls(const art::DecodeSettings& decode) {
    for (const ControlRow& row : kWindowLayout) {
        ui::TGraphicControl* control = nullptr;
        switch (row.Kind) {
            case ControlKind::SkinPicture: {
                ui::TImage& image = Add<ui::TImage>(std::string(row.Name));
                image.SetPicture(
                    ui::TJpegGraphic::Load(art::SkinPictureStream(row.Skin), decode, m_scale));
                m_images.at(static_cast<std::size_t>(row.Skin - 1)) = &image;
                control = &image;
                break;
            }
            case ControlKind::ClosePicture: {
                ui::TImage& image = Add<ui::TImage>(std::string(row.Name));
                image.SetAutoSize(true);
                image.SetPicture(
                    ui::TJpegGraphic::Load(art::ClosePictureStream(), decode, m_scale));
                image.SetOnClick([this](ui::TComponent& sender) { Image11Click(sender); });
                m_image11 = &image;
                control = &image;
                break;
            }
            case ControlKind::ClockLabel: {
                // Its text, colour and box come from the face.
                ui::TLabel& label = Add<ui::TLabel>(std::string(row.Name));
                label.SetFont(LabelFont(kClockFontHeight));
                // Its box is the fitted layout's (see FitTimeText).
                label.SetAutoSize(false);
                m_label1 = &label;
                control = &label;
                break;
            }
            case ControlKind::HintLabel: {
                ui::TLabel& label = Add<ui::TLabel>(std::string(row.Name));
                ui::TFont font = LabelFont(kHintFontHeight);
                font.Color = clRed;
                label.SetFont(font);
                label.SetCaption(kHintCaption);
                label.SetOnClick([this](ui::TComponent& sender) { Label2Click(sender); });
                m_label2 = &label;
                control = &label;
                break;
            }
        }
        control->SetBounds(row.Left, row.Top, row.Width, row.Height);
        control->SetVisible(row.Visible);
        control->SetHint(std::string(row.Hint));
        control->SetShowHint(!row.Hint.empty());
    }
}

// Each timer starts when its handler is assigned, after its switch and
// interval; one switched off waits for its switch in the face.
void TForm1::BuildTimer(ui::TimerScheduler& scheduler, int timer, bool enabled,
                        std::uint32_t interval) {
    const auto index = static_cast<std::size_t>(timer - 1);
    auto& built = m_timers.at(index);
    built = std::make_unique<ui::TTimer>(scheduler, "Timer" + std::to_string(timer));
    built->SetEnabled(enabled);
    built->SetInterval(interval);
    built->SetOnTimer([this, handler = kTimerHandlers[index]](ui::TComponent& sender) {
        (this->*handler)(sender);
    });
}

void TForm1::BuildPopupMenu(ui::MenuPresenter& menus) {
    m_popupMenu1 = std::make_unique<ui::TPopupMenu>("PopupMenu1", &menus);
    ui::TPopupMenu& menu = *m_popupMenu1;
    menu.SetAlignment(ui::TPopupAlignment::paCenter);
    for (SkinIndex k = 1; k <= kSkinCount; ++k) {
        const TSkin& skin = SkinAt(k);
        ui::TMenuItem& item = menu.Add(SkinItemName(k));
        item.SetCaption(std::string(skin.Caption));
        item.SetShortCut(skin.ShortCut);
        item.SetPicture(ReadMenuGlyph());
        item.SetOnClick([this, k](ui::TComponent&) { SkinItemClick(k); });
    }
    menu.Add("N1").SetCaption("-");
    ui::TMenuItem& exit = menu.Add("N2");
    exit.SetCaption(std::string(kExitCaption));
    exit.SetShortCut(kExitShortCut);
    exit.SetOnClick([this](ui::TComponent& sender) { N2Click(sender); });
    SetPopupMenu(&menu);
}

void TForm1::Bind() {
    const std::array<bool, kSkinCount>& visible = m_face.SkinVisibility();
    for (std::size_t i = 0; i < visible.size(); ++i) {
        m_images[i]->SetVisible(visible[i]);
    }
    // The text is fitted again only when it or its box changed, so a tick
    // of the hint measures nothing.
    const SkinBox skinBox{m_face.VisibleSkin(), m_face.TimeSize(), m_face.TimeLeft(),
                          m_face.TimeTop()};
    const bool moved = skinBox != m_skinBox;
    const bool refit = moved || m_label1->Caption() != m_face.TimeText();
    if (moved) {
        m_skinBox = skinBox;
        // The field is the picture's, scaled with it, where the picture
        // stands.
        const art::TextField& field =
            art::kSkinTextFields.at(static_cast<std::size_t>(skinBox.skin - 1));
        const ui::TImage& picture = *m_images.at(static_cast<std::size_t>(skinBox.skin - 1));
        m_timeBox = {ui::TRect{picture.Left() + m_scale.Apply(field.left),
                               picture.Top() + m_scale.Apply(field.top),
                               picture.Left() + m_scale.Apply(field.right),
                               picture.Top() + m_scale.Apply(field.bottom)},
                     {m_scale.Apply(skinBox.left), m_scale.Apply(skinBox.top)},
                     m_scale.Apply(PointsToPixels(skinBox.size, ui::kLayoutPixelsPerInch)),
                     m_scale.Apply(kSmallestTimeHeight)};
    }
    m_label1->SetCaption(m_face.TimeText());
    m_label1->SetFontColor(m_face.TimeColor());
    if (refit) {
        FitTimeText(moved);
    }
    m_label2->SetVisible(m_face.HintVisible());
    // Last, since starting the show timer can fail: the rest shows the face
    // all the same.
    for (const BlinkTimer& row : kHintBlink) {
        if (row.switchedBy != nullptr) {
            Timer(row.timer).SetEnabled((m_face.*row.switchedBy)());
        }
    }
}

namespace {

// The label's text measured in its face at any height, as it is drawn:
// as wide and as deep as its ink reaches.
class LabelMeasures final : public FitMeasures {
  public:
    LabelMeasures(const ui::TLabel& label, const ui::TextMetrics& metrics)
        : m_label(label), m_metrics(metrics) {}

    int Width(std::string_view text, int height) const override {
        return ui::InkedWidth(text, At(height), m_metrics);
    }
    int LineHeight(std::string_view text, int height) const override {
        return ui::InkedLineHeight(text, At(height), m_metrics);
    }
    ui::TRect Ink(std::string_view text, int height) const override {
        return ui::LineInk(text, At(height), m_metrics);
    }

  private:
    ui::TFont At(int height) const {
        ui::TFont font = m_label.Font();
        font.Height = height;
        return font;
    }

    const ui::TLabel& m_label;
    const ui::TextMetrics& m_metrics;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What decides the layout of a time text besides its box: its length and
// its characters other than digits, which only the clock's ticks change.
// The shape is the text with every digit written as 0.
bool HasShape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != shape[i] && !(IsDigit(text[i]) && shape[i] == '0')) {
            return false;
        }
    }
    return true;
}

void WriteShape(std::string_view text, std::string& shape) {
    shape.assign(text);
    for (char& c : shape) {
        c = IsDigit(c) ? '0' : c;
    }
}

}  // namespace

void TForm1::FitTimeText(bool boxChanged) {
    const std::string& text = m_label1->Caption();
    // Most ticks change digits only: the layout stays as it was, and the
    // label, which keeps its place and sizes itself, needs nothing more.
    if (!boxChanged && HasShape(text, m_fittedShape)) {
        return;
    }
    WriteShape(text, m_fittedShape);
    const LabelMeasures measures(*m_label1, Metrics());
    const FittedTime fitted = app::FitTimeText(text, m_timeBox, measures);
    std::optional<ui::TLabelLines> lines;
    // The label's box holds every line whole: as wide as its room, as deep
    // as the faces that draw it reach, and from as high and as far back as
    // its ink reaches; so only a designator wider than its room loses its
    // end.
    const ui::TRect firstInk = measures.Ink(fitted.first.text, fitted.first.height);
    const ui::TRect secondInk =
        fitted.second ? measures.Ink(fitted.second->text, fitted.second->height) : ui::TRect{};
    const ui::TPoint origin{std::max({0, -firstInk.Left, -secondInk.Left}),
                            std::max(0, -firstInk.Top)};
    int width = fitted.first.room;
    int height = measures.LineHeight(fitted.first.text, fitted.first.height);
    if (fitted.second) {
        const auto offset = [&](std::string_view part) {
            return static_cast<std::size_t>(part.data() - text.data());
        };
        const int secondTop = fitted.second->topLeft.Y - fitted.first.topLeft.Y;
        width = std::max(width, fitted.second->room);
        height = std::max(
            height, secondTop + measures.LineHeight(fitted.second->text, fitted.second->height));
        lines = ui::TLabelLines{offset(fitted.first.text) + fitted.first.text.size(),
                                offset(fitted.second->text), fitted.second->height,
                                origin.Y + secondTop, width};
    }
    if (fitted.first.height != m_label1->Font().Height) {
        ui::TFont font = m_label1->Font();
        font.Height = fitted.first.height;
        m_label1->SetFont(font);
    }
    m_label1->SetLines(lines);
    m_label1->SetTextOrigin(origin);
    m_label1->SetBounds(fitted.first.topLeft.X - origin.X, fitted.first.topLeft.Y - origin.Y,
                        origin.X + width, origin.Y + height);
}

void TForm1::SettingsChanged() {
    m_settings = m_readTimeFormat();
}

void TForm1::Timer1Timer(ui::TComponent&) {
    ShowTime(m_face, m_clock, m_settings);
}

void TForm1::Timer2Timer(ui::TComponent&) {
    HintBlinkTimer(2).tick(m_face);
}

void TForm1::Timer3Timer(ui::TComponent&) {
    HintBlinkTimer(3).tick(m_face);
}

void TForm1::Timer4Timer(ui::TComponent&) {
    HintBlinkTimer(4).tick(m_face);
}

void TForm1::Image11Click(ui::TComponent&) {
    Close();
}

void TForm1::Label2Click(ui::TComponent&) {
    m_face.ApplySkin(1);
}

void TForm1::SkinItemClick(SkinIndex k) {
    m_face.ApplySkin(k);
}

void TForm1::N2Click(ui::TComponent&) {
    Close();
}

}  // namespace teklo::app
