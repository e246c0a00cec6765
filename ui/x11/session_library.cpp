#include "ui/x11/session_library.h"

#include <dlfcn.h>

#include <utility>

namespace teklo::ui::x11 {

namespace {

// The libraries by the names their run-time packages (libice6, libsm6)
// install them under.
constexpr const char* kIceLibrary = "libICE.so.6";
constexpr const char* kSmLibrary = "libSM.so.6";

// Every reference resolved at once, so that a library that cannot be used
// fails here rather than in the middle of a call.
constexpr int kLoadFlags = RTLD_NOW | RTLD_LOCAL;

std::string LoaderMessage() {
    const char* message = dlerror();
    return message != nullptr ? message : "the loader gives no reason";
}

template <typename Function>
bool Find(void* library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

void SessionLibrary::Unloader::operator()(void* library) const {
    dlclose(library);
}

SessionLibrary::SessionLibrary(Handle ice, Handle sm, const SessionFunctions& functions)
    : m_ice(std::move(ice)), m_sm(std::move(sm)), m_functions(functions) {}

std::variant<SessionLibrary, std::string> SessionLibrary::Load() {
    SessionFunctions f;
    // Each member is found by its own name, in the library that defines it.
    // libICE's are found before libSM is loaded, as libSM binds to the
    // libICE loaded, whatever it holds.
#define TEKLO_FIND(library, function) Find(library.get(), #function, f.function)
    Handle ice(dlopen(kIceLibrary, kLoadFlags));
    if (!ice || !(TEKLO_FIND(ice, IceSetErrorHandler) && TEKLO_FIND(ice, IceSetIOErrorHandler) &&
                  TEKLO_FIND(ice, IceConnectionNumber) && TEKLO_FIND(ice, IceProcessMessages))) {
        return LoaderMessage();
    }
    Handle sm(dlopen(kSmLibrary, kLoadFlags));
    if (!sm || !(TEKLO_FIND(sm, SmcSetErrorHandler) && TEKLO_FIND(sm, SmcOpenConnection) &&
                 TEKLO_FIND(sm, SmcCloseConnection) && TEKLO_FIND(sm, SmcSetProperties) &&
                 TEKLO_FIND(sm, SmcSaveYourselfDone) && TEKLO_FIND(sm, SmcGetIceConnection))) {
        return LoaderMessage();
    }
#undef TEKLO_FIND
    return SessionLibrary(std::move(ice), std::move(sm), f);
}

}  // namespace teklo::ui::x11
