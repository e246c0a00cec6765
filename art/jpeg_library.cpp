/*
 * Loads libjpeg on demand with dlopen and collects the eight decompression functions the decoder
 * calls into a JpegApi table. JpegLibrary::Functions opens the library through Mapped::Open the
 * first time it is asked and keeps the Mapped object. Later calls return the same table until
 * Release drops it, which closes the library through the handle's deleter. A failed open keeps
 * nothing, so the next call tries again.
 */
#include "art/jpeg_library.h"

#include <dlfcn.h>

#include <utility>

#include "art/jpeg_api.h"

namespace teklo::art {
namespace {

// The decoder speaks the libjpeg 6.2 interface, whose library is this one.
static_assert(JPEG_LIB_VERSION == 62, "the decoder loads libjpeg.so.62");
constexpr const char* kLibraryName = "libjpeg.so.62";

// unique_ptr calls this deleter only when it holds a non-null handle, so dlclose never sees null.
struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

// Casts the dlsym result to the function-pointer type of the field being filled; false when the
// symbol is absent.
template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

}  // namespace

// libjpeg opened with dlopen and closed with dlclose when it goes, with the
// functions found in it.
class JpegLibrary::Mapped {
  public:
    // The library with every function found, or why it cannot be had.
    static std::variant<std::unique_ptr<Mapped>, std::string> Open() {
        // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than
        // at a later call; RTLD_LOCAL keeps libjpeg's symbols out of the global namespace.
        LibraryHandle handle(dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL));
        if (!handle) {
            const char* why = dlerror();
            // dlerror may return null; the library name then serves as the message.
            return std::string(why != nullptr ? why : kLibraryName);
        }
        void* h = handle.get();
        JpegApi api{};
        // The chain stops at the first missing function; the handle then closes as it leaves
        // scope.
        if (!Find(h, "jpeg_std_error", api.StdError) ||
            !Find(h, "jpeg_CreateDecompress", api.CreateDecompress) ||
            !Find(h, "jpeg_destroy_decompress", api.DestroyDecompress) ||
            !Find(h, "jpeg_mem_src", api.MemSrc) || !Find(h, "jpeg_read_header", api.ReadHeader) ||
            !Find(h, "jpeg_start_decompress", api.StartDecompress) ||
            !Find(h, "jpeg_read_scanlines", api.ReadScanlines) ||
            !Find(h, "jpeg_finish_decompress", api.FinishDecompress)) {
            return std::string(kLibraryName) + " lacks a function of the libjpeg 6.2 interface";
        }
        return std::make_unique<Mapped>(std::move(handle), api);
    }

    Mapped(LibraryHandle handle, const JpegApi& api) : m_handle(std::move(handle)), m_api(api) {}

    const JpegApi& Api() const { return m_api; }

  private:
    LibraryHandle m_handle;
    JpegApi m_api;
};

JpegLibrary::JpegLibrary() = default;
JpegLibrary::~JpegLibrary() = default;

std::variant<const JpegApi*, std::string> JpegLibrary::Functions() {
    if (!m_mapped) {
        auto opened = Mapped::Open();
        // On failure m_mapped stays null, so Loaded stays false and the next call opens again.
        if (auto* why = std::get_if<std::string>(&opened)) {
            return std::move(*why);
        }
        m_mapped = std::get<std::unique_ptr<Mapped>>(std::move(opened));
    }
    // The pointer lives inside m_mapped, so it dangles once Release or the destructor drops it.
    return &m_mapped->Api();
}

void JpegLibrary::Release() {
    m_mapped.reset();
}

}  // namespace teklo::art
