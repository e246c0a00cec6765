#pragma once

#include <memory>
#include <optional>
#include <string>

namespace teklo::ui::sys {

// A shared library loaded at run time by its file name (its soname), and
// closed when the object goes. A library that registers callbacks
// elsewhere (with the X connection, say) must outlive them.
class SharedLibrary {
  public:
    // The library, or nothing when it cannot be loaded; `error` then says
    // why, when it is given.
    static std::optional<SharedLibrary> Open(const char* name, std::string* error = nullptr);

    // Looks up `symbol` as a function of the type of `function`; false
    // when the library has none.
    template <typename Function>
    bool Find(const char* symbol, Function& function) const {
        function = reinterpret_cast<Function>(Symbol(symbol));
        return function != nullptr;
    }

    // What the loader said of the last open or lookup that failed.
    static std::string LoaderMessage();

  private:
    struct Closer {
        void operator()(void* handle) const;
    };
    explicit SharedLibrary(void* handle) : m_handle(handle) {}
    void* Symbol(const char* name) const;

    std::unique_ptr<void, Closer> m_handle;
};

}  // namespace teklo::ui::sys
