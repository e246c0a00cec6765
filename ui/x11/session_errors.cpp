/*
 * Routes libICE and libSM errors to the SessionErrorWatch of the connection they came from,
 * through one process-wide record of live watches. The first watch made swaps in the three static
 * handlers and saves the ones they replace; the last to go restores those and clears the record.
 * Each handler finds its watch by connection, falling back to a watch still opening, and marks it
 * broken on an error that cannot be continued or on any I/O error; with no watch it calls the
 * saved handler, if there was one.
 */
#include "ui/x11/session_errors.h"

#include <algorithm>
#include <vector>

namespace teklo::ui::x11 {

// The live watches, where the libraries' handlers find them by connection,
// and the handlers that were in place before the first watch came.
struct SessionErrorHandlers {
    std::vector<SessionErrorWatch*> watches;
    IceErrorHandler previousIceError = nullptr;
    IceIOErrorHandler previousIoError = nullptr;
    SmcErrorHandler previousSessionError = nullptr;

    // A function-local static, made on first use, so every watch and handler shares one record.
    static SessionErrorHandlers& Installed() {
        static SessionErrorHandlers installed;
        return installed;
    }

    // The watch of the connection `matches` picks, else the one whose
    // connection is being opened; null when there is neither.
    template <typename Matches>
    SessionErrorWatch* Find(Matches matches) const {
        const auto known = std::find_if(watches.begin(), watches.end(), matches);
        if (known != watches.end()) {
            return *known;
        }
        // A watch whose connection is null is still opening; when two are, the first made takes
        // the error.
        const auto opening = std::find_if(watches.begin(), watches.end(), [](auto* watch) {
            return watch->m_connection == nullptr;
        });
        return opening != watches.end() ? *opening : nullptr;
    }

    static void NoteIceError(IceConn ice, Bool swap, int offendingMinor, unsigned long sequence,
                             int errorClass, int severity, IcePointer values) {
        const SessionErrorHandlers& installed = Installed();
        SessionErrorWatch* watch =
            installed.Find([ice](const SessionErrorWatch* w) { return w->m_ice == ice; });
        if (watch == nullptr) {
            if (installed.previousIceError != nullptr) {
                installed.previousIceError(ice, swap, offendingMinor, sequence, errorClass,
                                           severity, values);
            }
        } else if (severity != IceCanContinue) {
            // Only errors that cannot be continued break the connection; the others are dropped.
            watch->m_broken = true;
        }
    }

    static void NoteSessionError(SmcConn connection, Bool swap, int offendingMinor,
                                 unsigned long sequence, int errorClass, int severity,
                                 SmPointer values) {
        const SessionErrorHandlers& installed = Installed();
        SessionErrorWatch* watch = installed.Find(
            [connection](const SessionErrorWatch* w) { return w->m_connection == connection; });
        if (watch == nullptr) {
            if (installed.previousSessionError != nullptr) {
                installed.previousSessionError(connection, swap, offendingMinor, sequence,
                                               errorClass, severity, values);
            }
        } else if (severity != IceCanContinue) {
            watch->m_broken = true;
        }
    }

    static void NoteIoError(IceConn ice) {
        const SessionErrorHandlers& installed = Installed();
        SessionErrorWatch* watch =
            installed.Find([ice](const SessionErrorWatch* w) { return w->m_ice == ice; });
        if (watch != nullptr) {
            // An I/O error always leaves the connection unusable, whatever its kind.
            watch->m_broken = true;
        } else if (installed.previousIoError != nullptr) {
            installed.previousIoError(ice);
        }
    }
};

SessionErrorWatch::SessionErrorWatch(const SessionFunctions& sm) : m_sm(sm) {
    SessionErrorHandlers& installed = SessionErrorHandlers::Installed();
    // Only the first watch saves the earlier handlers, so a second watch never saves these
    // handlers as the earlier ones.
    if (installed.watches.empty()) {
        installed.previousIceError = m_sm.IceSetErrorHandler(SessionErrorHandlers::NoteIceError);
        installed.previousIoError = m_sm.IceSetIOErrorHandler(SessionErrorHandlers::NoteIoError);
        installed.previousSessionError =
            m_sm.SmcSetErrorHandler(SessionErrorHandlers::NoteSessionError);
    }
    installed.watches.push_back(this);
}

// The last watch puts the earlier handlers back through its own functions:
// every watch's library is the same one, loaded again while another watch
// kept it loaded.
SessionErrorWatch::~SessionErrorWatch() {
    SessionErrorHandlers& installed = SessionErrorHandlers::Installed();
    // Erased by address; each watch is in the list exactly once, from its constructor.
    installed.watches.erase(std::find(installed.watches.begin(), installed.watches.end(), this));
    if (installed.watches.empty()) {
        m_sm.SmcSetErrorHandler(installed.previousSessionError);
        m_sm.IceSetIOErrorHandler(installed.previousIoError);
        m_sm.IceSetErrorHandler(installed.previousIceError);
        // Clearing the record lets the next first watch save whatever handlers are in place by
        // then.
        installed = SessionErrorHandlers{};
    }
}

void SessionErrorWatch::Watch(SmcConn connection, IceConn ice) {
    // Once set, the watch no longer takes errors of unknown connections as the one being opened.
    m_connection = connection;
    m_ice = ice;
}

}  // namespace teklo::ui::x11
