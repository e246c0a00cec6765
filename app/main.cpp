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
#include "ui/scaling.h"
#include "ui/x11/x_host.h"

namespace {

constexpr const char* kUsage =
    "Usage: teklo [--help | --version]\n"
    "Shows the time of day over one of ten skins; right-click the window to pick\n"
    "one (or press F1 to F10), Ctrl+X or the close picture ends it.\n"
    "See teklo(1).\n";

void ReportStartFailure(const std::string& message) {
    std::fprintf(stderr, "teklo: %s\n", message.c_str());
}

}  // namespace

// The program body: names the application, builds the main window and runs
// the loop until the window closes. Exit code 0 after a normal end, 1 when
// the start fails. --help and --version print and end; the clock takes no
// other argument and ignores any it is given.
int main(int argc, char** argv) {
    using namespace teklo;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("teklo %s\n", kVersion);
            return 0;
        }
    }
    ui::TApplication application;
    application.SetTitle(std::string(app::kApplicationTitle));
    if (auto icon = art::ReadIconImages(art::IconStream());
        auto* images = std::get_if<std::vector<art::IconImage>>(&icon)) {
        application.SetIcon(std::move(*images));
    }
    const StandardSystemColors colors;

    std::unique_ptr<ui::x11::XHost> host;
    try {
        host = std::make_unique<ui::x11::XHost>(application, colors);
    } catch (const std::exception& error) {
        ReportStartFailure(error.what());
        return 1;
    }

    host->ReserveColors(app::TextColors(colors));
    const LocalWallClock clock;
    TTimeFormatSettings settings = ReadTimeFormatSettings();
    std::unique_ptr<app::TForm1> form;
    try {
        const int ppi = host->Display().PixelsPerInch();
        ui::TFont windowFont;
        windowFont.Height = ui::ScreenFontHeight(app::kFormFontHeight, ppi);
        const int textHeight = host->Fonts().LineHeight(windowFont);
        form = std::make_unique<app::TForm1>(application, host->Fonts(), colors, host->Scheduler(),
                                             clock, settings, host->Display().DecodeSettings(), ppi,
                                             textHeight);
    } catch (const std::exception& error) {
        ReportStartFailure(error.what());
        application.ReportError(error.what());
        return 1;
    }
    form->PopupMenu1().SetPresenter(&host->Menus());

    // A new regional format shows from the next clock tick on.
    const LocaleFiles localeFiles = DefaultLocaleFiles();
    std::vector<std::string> watched{localeFiles.user};
    watched.insert(watched.end(), localeFiles.system.begin(), localeFiles.system.end());
    host->WatchRegionalSettings(watched, [&settings] { settings = ReadTimeFormatSettings(); });
    application.Run(*host);
    return 0;
}
