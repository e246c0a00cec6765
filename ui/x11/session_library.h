#pragma once

// libICE and libSM, loaded only when the program joins a session, so that a
// desktop without a session manager never maps them (nor libuuid, which
// libSM needs). Only their headers are used at build time.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <string>
#include <variant>

#include "ui/linux/shared_library.h"

namespace teklo::ui::x11 {

// The functions of libICE and libSM the session client calls, each of the
// type its header declares, found by name in the loaded libraries.
struct SessionFunctions {
    decltype(&::IceSetErrorHandler) IceSetErrorHandler = nullptr;
    decltype(&::IceSetIOErrorHandler) IceSetIOErrorHandler = nullptr;
    decltype(&::IceConnectionNumber) IceConnectionNumber = nullptr;
    decltype(&::IceProcessMessages) IceProcessMessages = nullptr;
    decltype(&::SmcSetErrorHandler) SmcSetErrorHandler = nullptr;
    decltype(&::SmcOpenConnection) SmcOpenConnection = nullptr;
    decltype(&::SmcCloseConnection) SmcCloseConnection = nullptr;
    decltype(&::SmcSetProperties) SmcSetProperties = nullptr;
    decltype(&::SmcSaveYourselfDone) SmcSaveYourselfDone = nullptr;
    decltype(&::SmcGetIceConnection) SmcGetIceConnection = nullptr;
};

// libICE.so.6 and libSM.so.6 loaded with dlopen, with their functions;
// both are unloaded when it goes. Whoever holds it closes every connection
// made through it first.
class SessionLibrary {
  public:
    // The libraries with every function found, or the loader's message
    // when a library cannot be loaded or lacks a function.
    static std::variant<SessionLibrary, std::string> Load();

    const SessionFunctions& Functions() const { return m_functions; }

  private:
    SessionLibrary(sys::SharedLibrary ice, sys::SharedLibrary sm,
                   const SessionFunctions& functions);

    // libSM is unloaded before libICE, which it uses.
    sys::SharedLibrary m_ice;
    sys::SharedLibrary m_sm;
    SessionFunctions m_functions;
};

}  // namespace teklo::ui::x11
