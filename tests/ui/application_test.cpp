/*
 * Tests TApplication from outside: its default tooltip settings, error reports reaching a box
 * captioned with the title, the fallback to standard error when the box or a reporter fails, Modal
 * tracking whether a box is up, the first form as main form, and Run driving an EventLoop until
 * the application is terminated. The expected messages show RunHandler catching what its callable
 * throws and handing it to the given reporter. ScriptedLoop stands in for the window system's
 * loop, delivering queued callables one at a time.
 */
#include "ui/application.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tests/ui/ui_fakes.h"

namespace teklo::ui {
namespace {

TEST(ApplicationTest, TooltipSettingsStartAsTheProgramWantsThem) {
    const HintSettings hints;
    EXPECT_TRUE(hints.ShowHint);
    EXPECT_EQ(hints.HintPause, 500u);
    EXPECT_EQ(hints.HintShortPause, 0u);
    EXPECT_EQ(hints.HintHidePause, 2500u);
    EXPECT_EQ(hints.HintColor, clInfoBk);
}

TEST(ApplicationTest, ErrorsGoToTheBoxCaptionedWithTheTitle) {
    testing::RecordingMessageBox box;
    TApplication app(&box);
    app.SetTitle("Teklo Годинник");
    // The exception thrown inside the handler is caught and reported through app, so it reaches
    // the box with the same title prefix as the direct report below, in the order made.
    RunHandler([] { throw EOutOfResources(kNoTimersMessage); }, &app);
    app.ReportError("JPEG error #60");
    EXPECT_EQ(box.shown, (std::vector<std::string>{"Teklo Годинник: Not enough timers available",
                                                   "Teklo Годинник: JPEG error #60"}));
}

// A box that cannot be shown (its font cannot be opened) throws from
// ShowError; the report then goes to standard error and nothing leaves
// the handler's run, whoever the reporter is.
TEST(ApplicationTest, AReportTheBoxCannotShowGoesToStandardError) {
    class FailingBox final : public MessageBox {
      public:
        void ShowError(std::string_view, std::string_view) override {
            throw Exception("No font available for \"Liberation Sans\"");
        }
        bool Showing() const override { return false; }
    };
    class FailingReporter final : public ErrorReporter {
      public:
        void ReportError(const std::string&) override { throw std::bad_alloc(); }
    };
    FailingBox box;
    TApplication app(&box);
    app.SetTitle("Teklo Годинник");
    FailingReporter failing;
    struct Case {
        const char* name;
        ErrorReporter* reporter;
        std::string expected;
    };
    // With app as reporter, both the message and the box's own failure are written under the
    // title; with a reporter that throws, the message is followed by what that reporter threw;
    // with none, only the message.
    const Case cases[] = {
        {"the application, its box failing", &app,
         "Teklo Годинник: Not enough timers available\nTeklo Годинник: the error box could not "
         "be shown: No font available for \"Liberation Sans\"\n"},
        {"a reporter that fails", &failing,
         "Not enough timers available (not shown: std::bad_alloc)\n"},
        {"no reporter", nullptr, "Not enough timers available\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        // An exception escaping RunHandler would fail the test here instead of reaching the check.
        RunHandler([] { throw EOutOfResources(kNoTimersMessage); }, c.reporter);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
    }
}

TEST(ApplicationTest, TheProgramIsModalExactlyWhileABoxIsUp) {
    testing::RecordingMessageBox box;
    // staysOpen keeps the box up after ShowError returns, as a modal box would until closed, so
    // Modal can be seen true between the report and Close.
    box.staysOpen = true;
    TApplication app(&box);
    EXPECT_FALSE(app.Modal());
    app.ReportError("JPEG error #60");
    EXPECT_TRUE(app.Modal()) << "the report returns with the box still up";
    box.Close();
    EXPECT_FALSE(app.Modal());
    EXPECT_FALSE(TApplication().Modal()) << "without a box, reports go to standard error";
}

TEST(ApplicationTest, TheFirstFormIsTheMainFormUntilItGoes) {
    TApplication app;
    testing::FakeMetrics metrics;
    StandardSystemColors colors;
    // Held by unique_ptr so it can be destroyed while the second form lives; MainForm then becomes
    // null rather than passing to the second.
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
        // Termination is checked before each event, so the event after which the main form closed
        // is the last one delivered.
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
    // Closing the main form ends the run, so delivered stops at 2 and the third event, which would
    // raise handled to 2, never runs.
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
