#include "ui/application.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/ui_fakes.h"

namespace teklo::ui {
namespace {

TEST(ApplicationTest, TooltipSettingsStartAsTheProgramWantsThem) {
    const TApplication app;
    EXPECT_TRUE(app.Hints().ShowHint);
    EXPECT_EQ(app.Hints().HintPause, 500u);
    EXPECT_EQ(app.Hints().HintShortPause, 0u);
    EXPECT_EQ(app.Hints().HintHidePause, 2500u);
    EXPECT_EQ(app.Hints().HintColor, clInfoBk);
}

TEST(ApplicationTest, ErrorsGoToTheBoxCaptionedWithTheTitle) {
    testing::RecordingMessageBox box;
    TApplication app;
    app.SetTitle("Teklo Годинник");
    app.SetMessageBox(&box);
    RunHandler([] { throw EOutOfResources(kNoTimersMessage); }, &app);
    app.ReportError("JPEG error #60");
    EXPECT_EQ(box.shown, (std::vector<std::string>{"Teklo Годинник: Not enough timers available",
                                                   "Teklo Годинник: JPEG error #60"}));
}

TEST(ApplicationTest, TheFirstFormIsTheMainFormUntilItGoes) {
    TApplication app;
    testing::FakeMetrics metrics;
    StandardSystemColors colors;
    auto first = std::make_unique<TForm>(app, metrics, colors, "Form1");
    TForm second{app, metrics, colors, "Form2"};
    EXPECT_EQ(app.MainForm(), first.get());
    first.reset();
    EXPECT_EQ(app.MainForm(), nullptr);
}

// Delivers queued events until the application is terminated.
class ScriptedLoop final : public EventLoop {
  public:
    void Run(TApplication& app) override {
        ++runs;
        while (!app.Terminated() && delivered < events.size()) {
            events[delivered++]();
        }
    }
    std::vector<std::function<void()>> events;
    std::size_t delivered = 0;
    int runs = 0;
};

TEST(ApplicationTest, RunEndsAtTheEventAfterWhichTheMainFormClosed) {
    TApplication app;
    testing::FakeMetrics metrics;
    StandardSystemColors colors;
    TForm form{app, metrics, colors, "Form1"};
    ScriptedLoop loop;
    int handled = 0;
    loop.events = {[&] { ++handled; }, [&] { form.Close(); }, [&] { ++handled; }};
    app.Run(loop);
    EXPECT_EQ(loop.runs, 1);
    EXPECT_EQ(loop.delivered, 2u);
    EXPECT_EQ(handled, 1);
    // Once terminated, running again does not start the loop.
    app.Run(loop);
    EXPECT_EQ(loop.runs, 1);
}

}  // namespace
}  // namespace teklo::ui
