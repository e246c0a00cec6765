/*
 * Opens a library through the system loader, resolving all its symbols at once and keeping them
 * out of the global lookup, and gives the handle to an owner that closes it.
 */
#include "ui/linux/shared_library.h"

#include <dlfcn.h>

namespace teklo::ui::sys {

std::optional<SharedLibrary> SharedLibrary::Open(const char* name, std::string* error) {
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        if (error != nullptr) {
            *error = LoaderMessage();
        }
        return std::nullopt;
    }
    return SharedLibrary(handle);
}

std::string SharedLibrary::LoaderMessage() {
    const char* message = dlerror();
    // When the loader has no failure recorded, dlerror returns null; the fallback keeps the
    // message readable.
    return message != nullptr ? message : "the loader gives no reason";
}

void SharedLibrary::Closer::operator()(void* handle) const {
    dlclose(handle);
}

void* SharedLibrary::Symbol(const char* name) const {
    return dlsym(m_handle.get(), name);
}

}  // namespace teklo::ui::sys
