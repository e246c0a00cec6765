#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "art/icon_reader.h"
#include "event_loop.h"
#include "exceptions.h"
#include "message_box.h"

namespace teklo::ui {

class TForm;
class THintManager;

// The program as the system sees it: its title and icon, its main form,
// the tooltips its forms hand their input to, the end request, and the
// report of errors that escape event handlers. What it reports to and whose
// tooltips it serves are given when it is made and stay for its life.
class TApplication final : public ErrorReporter {
  public:
    // Reports go to `errorBox`, or to standard error without one; the forms
    // hand their input to `hints`, or show no tooltips without one. Both
    // outlive the application.
    explicit TApplication(MessageBox* errorBox = nullptr, THintManager* hints = nullptr)
        : m_messageBox(errorBox), m_hintManager(hints) {}
    ~TApplication() override = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

    const std::vector<art::IconImage>& Icon() const { return m_icon; }
    void SetIcon(std::vector<art::IconImage> icon) { m_icon = std::move(icon); }

    // The first form created; closing it ends the program.
    TForm* MainForm() const { return m_mainForm; }

    // The tooltip logic the forms hand their input to; none in a program
    // without tooltips.
    THintManager* HintManager() const { return m_hintManager; }

    // Asks the event loop to end once the current event is handled.
    void Terminate() { m_terminated = true; }
    // Ends the program as failed: the loop ends as for Terminate, and the
    // program's exit code is 1.
    void TerminateFailed() {
        m_terminated = true;
        m_failed = true;
    }
    bool Terminated() const { return m_terminated; }
    bool Failed() const { return m_failed; }
    // Runs the loop until Terminate; returns at once when already asked.
    void Run(EventLoop& loop);

    // Opens a box captioned with the title that shows `message`, and
    // returns at once: the box closes when the user closes it. Without a
    // box, or when the box cannot be shown, the report goes to standard
    // error.
    void ReportError(const std::string& message) override;

    // Whether an error box is up: the forms then paint on but take no
    // input.
    bool Modal() const { return m_messageBox != nullptr && m_messageBox->Showing(); }

    // The window system's word that the user's regional settings may have
    // changed; the main form hears of it.
    void SettingsChanged();
    // The window system's word that no input waits, before it paints.
    void Idle();

  private:
    friend class TForm;
    void FormCreated(TForm& form);
    void FormDestroyed(TForm& form);

    std::string m_title;
    std::vector<art::IconImage> m_icon;
    TForm* m_mainForm = nullptr;
    MessageBox* m_messageBox;
    THintManager* m_hintManager;
    bool m_terminated = false;
    bool m_failed = false;
};

}  // namespace teklo::ui
