#include "ui/x11/session_library.h"

#include <dlfcn.h>

#include <utility>

namespace teklo::ui::x11 {

namespace {

// The libraries by the names their run-time packages (libice6, libsm6)
// install them under.
constexpr const char* kIceLibrary = "libICE.so.6";
constexpr const char* kSmLibrary = "libSM.so.6";

}  // namespace

SessionLibrary::SessionLibrary(sys::SharedLibrary ice, sys::SharedLibrary sm,
                               const SessionFunctions& functions)
    : m_ice(std::move(ice)), m_sm(std::move(sm)), m_functions(functions) {}

std::variant<SessionLibrary, std::string> SessionLibrary::Load() {
    SessionFunctions f;
    std::string error;
    // Each member is found by its own name, in the library that defines it.
    // libICE's are found before libSM is loaded, as libSM binds to the
    // libICE loaded, whatever it holds.
#define TEKLO_FIND(library, function) library->Find(#function, f.function)
    auto ice = sys::SharedLibrary::Open(kIceLibrary, &error);
    if (!ice) {
        return error;
    }
    if (!(TEKLO_FIND(ice, IceSetErrorHandler) && TEKLO_FIND(ice, IceSetIOErrorHandler) &&
          TEKLO_FIND(ice, IceConnectionNumber) && TEKLO_FIND(ice, IceProcessMessages))) {
        return sys::SharedLibrary::LoaderMessage();
    }
    auto sm = sys::SharedLibrary::Open(kSmLibrary, &error);
    if (!sm) {
        return error;
    }
    if (!(TEKLO_FIND(sm, SmcSetErrorHandler) && TEKLO_FIND(sm, SmcOpenConnection) &&
          TEKLO_FIND(sm, SmcCloseConnection) && TEKLO_FIND(sm, SmcSetProperties) &&
          TEKLO_FIND(sm, SmcSaveYourselfDone) && TEKLO_FIND(sm, SmcGetIceConnection))) {
        return sys::SharedLibrary::LoaderMessage();
    }
#undef TEKLO_FIND
    return SessionLibrary(std::move(*ice), std::move(*sm), f);
}

}  // namespace teklo::ui::x11
