#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xatom.h>

#include "face/skin_table.h"
#include "face/time_format.h"
#include "tests/rendering/rendered_window.h"
#include "ui/x11/x_canvas.h"
#include "ui/x11/x_form_window.h"
#include "ui/x11/x_host.h"

namespace teklo::testing {
namespace {

struct Setting {
    const char* name;
    int depth;
    int pixelsPerInch;
};

// The window as painted tick by tick, areas shown from kept copies where
// their keys were met before, against a fresh paint of the whole client
// area into a pixmap of its own: equal in every pixel at every frame.
class KeptPaintRendering : public ::testing::TestWithParam<Setting> {
  protected:
    void SetUp() override {
        m_window = std::make_unique<RenderedWindow>(GetParam().depth, GetParam().pixelsPerInch);
    }

    // Paints what is marked, as the program does between events, and
    // compares the window with a fresh paint; the first differing pixel.
    ::testing::AssertionResult FrameMatchesAFreshPaint() {
        ui::x11::XHost& host = m_window->Host();
        app::TForm1& form = m_window->Form();
        host.Context().loop.ProcessPending();
        ui::x11::XDisplay& display = host.Context().display;
        const ui::TSize size{form.ClientWidth(), form.ClientHeight()};
        const Window client = m_window->MainWindow().ClientArea();
        const ui::x11::PixmapHandle fresh = ui::x11::NewBackBuffer(display, client, size);
        {
            ui::x11::XCanvas canvas(display, host.Context().fonts, host.Context().pictures,
                                    fresh.Get());
            form.Paint(canvas, form.ClientRect());
        }
        const ui::TRect all = form.ClientRect();
        const std::vector<unsigned long> shown = PixelValues(display.Get(), client, all);
        const std::vector<unsigned long> painted = PixelValues(display.Get(), fresh.Get(), all);
        ++m_frames;
        if (shown.size() != painted.size() || shown.empty()) {
            return ::testing::AssertionFailure() << "the images could not be read";
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != painted[i]) {
                return ::testing::AssertionFailure()
                       << "pixel " << i % static_cast<std::size_t>(size.Width) << ","
                       << i / static_cast<std::size_t>(size.Width) << " is " << std::hex << shown[i]
                       << ", a fresh paint has " << painted[i] << " (" << form.Label1()->Caption()
                       << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    const ui::KeptCopies<ui::x11::PixmapHandle>& Kept() {
        return m_window->MainWindow().KeptAreas().Copies();
    }

    std::unique_ptr<RenderedWindow> m_window;
    int m_frames = 0;
};

struct TickRun {
    const char* name;
    TTimeFormatSettings settings;
    int hour, minute, second;  // the first tick
    int ticks;
};

TEST_P(KeptPaintRendering, EveryFrameEqualsAFreshPaint) {
    TTimeFormatSettings twentyFour;
    twentyFour.Pattern = "hh:mm:ss";
    TTimeFormatSettings twelve;  // no leading zero: the text grows at ten
    twelve.Pattern = "h:mm:ss AMPM";
    twelve.AmText = "AM";
    twelve.PmText = "PM";
    TTimeFormatSettings designatorFirst;  // too wide for most skins: drawn smaller
    designatorFirst.Pattern = "AMPM hh:mm:ss";
    designatorFirst.AmText = "дп";
    designatorFirst.PmText = "пополудні";
    const TickRun runs[] = {
        {"24 hours across midnight", twentyFour, 23, 59, 50, 16},
        {"12 hours from 9 to 10 and from AM to PM", twelve, 9, 59, 52, 12},
        {"designator first, into the afternoon", designatorFirst, 11, 59, 54, 10},
    };
    app::TForm1& form = m_window->Form();
    for (SkinIndex k = 1; k <= kSkinCount; ++k) {
        form.Face().ApplySkin(k);
        for (const TickRun& run : runs) {
            SCOPED_TRACE(std::string("skin ") + std::to_string(k) + ", " + run.name);
            // Each run twice: the second time its areas are met again.
            for (int pass = 0; pass < 2; ++pass) {
                int second = (run.hour * 60 + run.minute) * 60 + run.second;
                for (int tick = 0; tick < run.ticks; ++tick, ++second) {
                    const int day = second % (24 * 3600);
                    form.Face().SetTimeText(
                        FormatLongTime(day / 3600, day / 60 % 60, day % 60, run.settings).View());
                    // The hint blinks at every half of a tick.
                    form.Face().SetHintVisible(true);
                    ASSERT_TRUE(FrameMatchesAFreshPaint()) << "tick " << tick;
                    form.Face().SetHintVisible(false);
                    ASSERT_TRUE(FrameMatchesAFreshPaint()) << "tick " << tick << ", hint hidden";
                }
            }
        }
    }
    // The copies were used, and stayed within their bounds.
    EXPECT_GT(Kept().Hits(), static_cast<std::uint64_t>(m_frames) / 2);
    EXPECT_GT(Kept().Misses(), 0u);
    EXPECT_LE(Kept().Count(), ui::x11::XKeptAreas::kLimits.copies);
    EXPECT_LE(Kept().Pixels(), ui::x11::XKeptAreas::kLimits.pixels);
    std::printf(
        "%s: %d frames, %llu areas shown from copies, %llu drawn and kept; %zu kept, "
        "%zu bytes on the server\n",
        GetParam().name, m_frames, static_cast<unsigned long long>(Kept().Hits()),
        static_cast<unsigned long long>(Kept().Misses()), Kept().Count(),
        m_window->MainWindow().KeptAreas().ServerBytes());
}

// A change of the desktop's own settings, reported by the settings watch
// (here the X resources rewritten), drops every kept copy: those settings
// may draw what a key holds otherwise. The frames after it are still
// exact. A change of the regional settings alone keeps them: the text it
// changes is in the keys.
TEST_P(KeptPaintRendering, ChangedSettingsDropTheKeptCopies) {
    app::TForm1& form = m_window->Form();
    for (const char* text : {"12:00:00", "12:00:01", "12:00:00", "12:00:01"}) {
        form.Face().SetTimeText(text);
        ASSERT_TRUE(FrameMatchesAFreshPaint()) << text;
    }
    const std::size_t kept = Kept().Count();
    ASSERT_GT(kept, 0u);
    m_window->Form().Application().SettingsChanged();
    EXPECT_EQ(Kept().Count(), kept) << "the regional settings dropped the copies";

    ui::x11::XHost& host = m_window->Host();
    const auto watch = host.WatchRegionalSettings({}, m_window->Form().Application());
    {
        Display* other = XOpenDisplay(DisplayString(host.Context().display.Get()));
        ASSERT_NE(other, nullptr);
        const std::string resources =
            "Xft.dpi:\t" + std::to_string(GetParam().pixelsPerInch) + "\n";
        XChangeProperty(other, DefaultRootWindow(other), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                        static_cast<int>(resources.size()));
        XCloseDisplay(other);
    }
    bool dropped = false;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !dropped && std::chrono::steady_clock::now() < deadline;) {
        XSync(host.Context().display.Get(), False);
        host.Context().loop.ProcessPending();
        dropped = Kept().Count() == 0;
    }
    ASSERT_TRUE(dropped) << "the settings watch did not drop the kept copies";

    const std::uint64_t misses = Kept().Misses();
    form.Face().SetTimeText("12:00:00");
    ASSERT_TRUE(FrameMatchesAFreshPaint());
    EXPECT_EQ(Kept().Count(), 1u);
    EXPECT_EQ(Kept().Misses(), misses + 1) << "drawn again, not copied";
}

INSTANTIATE_TEST_SUITE_P(Screens, KeptPaintRendering,
                         ::testing::Values(Setting{"Depth24", 24, 96}, Setting{"Depth16", 16, 96},
                                           Setting{"Depth8", 8, 96},
                                           Setting{"Depth24At192", 24, 192}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace teklo::testing
