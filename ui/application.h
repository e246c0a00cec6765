#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "art/icon_reader.h"
#include "event_loop.h"
#include "exceptions.h"
#include "hint_settings.h"
#include "message_box.h"

namespace teklo::ui {

class TForm;
class THintManager;

// The program as the system sees it: its title and icon, its main form,
// the tooltip settings, the end request, and the report of errors that
// escape event handlers.
class TApplication final : public ErrorReporter {
  public:
    TApplication() = default;
    ~TApplication() override = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const std::string& Title() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

    const std::vector<art::IconImage>& Icon() const { return m_icon; }
    void SetIcon(std::vector<art::IconImage> icon) { m_icon = std::move(icon); }

    // The first form created; closing it ends the program.
    TForm* MainForm() const { return m_mainForm; }

    HintSettings& Hints() { return m_hints; }
    const HintSettings& Hints() const { return m_hints; }
    // The tooltip logic the forms hand their input to; a THintManager sets
    // itself here for its lifetime. None in a program without tooltips.
    THintManager* HintManager() const { return m_hintManager; }
    void SetHintManager(THintManager* manager) { m_hintManager = manager; }

    // Asks the event loop to end once the current event is handled.
    void Terminate() { m_terminated = true; }
    bool Terminated() const { return m_terminated; }
    // Runs the loop until Terminate; returns at once when already asked.
    void Run(EventLoop& loop);

    // Where error reports go: a box captioned with the title. Without one,
    // reports go to standard error. While the box is up the program is
    // modal.
    void SetMessageBox(MessageBox* box) { m_messageBox = box; }
    void ReportError(const std::string& message) override;

    // Whether a modal box is up: the forms then paint on but take no input.
    bool Modal() const { return m_modalDepth > 0; }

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
    HintSettings m_hints;
    THintManager* m_hintManager = nullptr;
    MessageBox* m_messageBox = nullptr;
    int m_modalDepth = 0;  // boxes open, one inside the other
    bool m_terminated = false;
};

}  // namespace teklo::ui
