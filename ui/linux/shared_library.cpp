#include "ui/linux/shared_library.h"

#include <dlfcn.h>

namespace teklo::ui::sys {

std::optional<SharedLibrary> SharedLibrary::Open(const char* name, std::string* error) {
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        if (error != nullptr) {
            const char* why = dlerror();
            *error = why != nullptr ? why : name;
        }
        return std::nullopt;
    }
    return SharedLibrary(handle);
}

void SharedLibrary::Closer::operator()(void* handle) const {
    dlclose(handle);
}

void* SharedLibrary::Symbol(const char* name) const {
    return dlsym(m_handle.get(), name);
}

}  // namespace teklo::ui::sys
