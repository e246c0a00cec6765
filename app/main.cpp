#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/form1.h"
#include "app/window_layout.h"
#include "art/icon_reader.h"
#include "art/picture_streams.h"
#include "face/locale_files.h"
#include "face/locale_time_format.h"
#include "teklo/version.h"
#include "ui/application.h"
#include "ui/hint_manager.h"
#include "ui/linux/end_signals.h"
#include "ui/platform.h"
#include "ui/scaling.h"

namespace {

constexpr const char* kUsage =
    "Usage: teklo [-h | --help | --version]\n"
    "Shows the time of day over one of ten skins; right-click the window to pick\n"
    "one (or press F1 to F10), Ctrl+X or the close picture ends it.\n"
    "See teklo(1).\n";

void ReportStartFailure(const std::string& message) {
    std::fprintf(stderr, "teklo: %s\n", message.c_str());
}

// A failure while the window is built is also shown in the error box when
// the box can be shown: the box itself needs a font, which may be what
// failed.
void ShowStartFailure(teklo::ui::TApplication& application, const std::string& message) {
    ReportStartFailure(message);
    try {
        application.ReportError(message);
    } catch (const std::exception&) {
        // Reported on standard error already.
    }
}

// The files whose change may bring a new regional format.
std::vector<std::string> LocaleFilesToWatch() {
    const teklo::LocaleFiles files = teklo::DefaultLocaleFiles();
    std::vector<std::string> watched{files.user};
    watched.insert(watched.end(), files.system.begin(), files.system.end());
    return watched;
}

}  // namespace

// The program body: names the application, builds the main window and runs
// the loop until the window closes. Exit code 0 after a normal end, 1 when
// the start fails or another program destroys the window. -h or --help and
// --version print and end; the clock takes no other argument and ignores
// any it is given.
int main(int argc, char** argv) {
    using namespace teklo;
    // An end signal that comes while the window is built waits for the
    // loop, which ends the program with 0 as for any later one.
    const ui::sys::BlockedEndSignals endSignals;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("teklo %s\n", kVersion);
            return 0;
        }
    }
    const StandardSystemColors colors;
    // The parts of the program in the order they depend on each other;
    // each is handed what it uses when it is made, and they go in the
    // opposite order.
    std::unique_ptr<ui::Platform> platform;
    try {
        platform = ui::OpenPlatform(colors);
    } catch (const std::exception& error) {
        ReportStartFailure(error.what());
        return 1;
    }
    platform->ReserveColors(app::TextColors(colors));
    const ui::HintSettings hintSettings;
    const std::unique_ptr<ui::HintWindow> hintWindow = platform->MakeHintWindow(hintSettings);
    ui::THintManager hints(hintSettings, platform->Scheduler(), *hintWindow);
    const std::unique_ptr<ui::MenuPresenter> menus = platform->MakeMenuPresenter();
    const std::unique_ptr<ui::MessageBox> errorBox = platform->MakeMessageBox();
    ui::TApplication application(errorBox.get(), &hints);
    application.SetTitle(std::string(app::kApplicationTitle));
    if (auto icon = art::ReadIconImages(art::IconStream());
        auto* images = std::get_if<std::vector<art::IconImage>>(&icon)) {
        application.SetIcon(std::move(*images));
    }

    const LocalWallClock clock;
    TimeFormatReader timeFormat;
    std::unique_ptr<app::TForm1> form;
    try {
        const int ppi = platform->PixelsPerInch();
        ui::TFont windowFont;
        windowFont.Height = ui::ScreenFontHeight(app::kFormFontHeight, ppi);
        const int textHeight = platform->Metrics().LineHeight(windowFont);
        form = std::make_unique<app::TForm1>(application, *menus, platform->Metrics(), colors,
                                             platform->Scheduler(), clock,
                                             [&timeFormat] { return timeFormat.Read(); },
                                             platform->PictureSettings(), ppi, textHeight);
    } catch (const std::exception& error) {
        // The box shows until the user closes it.
        ShowStartFailure(application, error.what());
        application.Run(*platform);
        return 1;
    }

    // A new regional format shows from the next clock tick on.
    const std::unique_ptr<ui::RegionalSettingsWatch> watch =
        platform->WatchRegionalSettings(LocaleFilesToWatch(), application);
    application.Run(*platform);
    return application.Failed() ? 1 : 0;
}
