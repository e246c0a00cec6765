#include "art/jpeg_library.h"

#include <dlfcn.h>

#include <memory>

namespace teklo::art {
namespace {

// The decoder speaks the libjpeg 6.2 interface, whose library is this one.
static_assert(JPEG_LIB_VERSION == 62, "the decoder loads libjpeg.so.62");
constexpr const char* kLibraryName = "libjpeg.so.62";

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

struct LoadedLibrary {
    std::unique_ptr<void, LibraryCloser> handle;
    JpegApi api{};
};

// The one loaded copy: the dynamic loader's state is the process's anyway.
std::unique_ptr<LoadedLibrary>& Loaded() {
    static std::unique_ptr<LoadedLibrary> loaded;
    return loaded;
}

template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

}  // namespace

std::variant<const JpegApi*, std::string> LoadJpegLibrary() {
    std::unique_ptr<LoadedLibrary>& loaded = Loaded();
    if (loaded) {
        return &loaded->api;
    }
    auto library = std::make_unique<LoadedLibrary>();
    library->handle.reset(dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL));
    if (!library->handle) {
        const char* why = dlerror();
        return std::string(why != nullptr ? why : kLibraryName);
    }
    void* h = library->handle.get();
    JpegApi& api = library->api;
    if (!Find(h, "jpeg_std_error", api.StdError) ||
        !Find(h, "jpeg_CreateDecompress", api.CreateDecompress) ||
        !Find(h, "jpeg_destroy_decompress", api.DestroyDecompress) ||
        !Find(h, "jpeg_mem_src", api.MemSrc) || !Find(h, "jpeg_read_header", api.ReadHeader) ||
        !Find(h, "jpeg_start_decompress", api.StartDecompress) ||
        !Find(h, "jpeg_read_scanlines", api.ReadScanlines) ||
        !Find(h, "jpeg_finish_decompress", api.FinishDecompress)) {
        return std::string(kLibraryName) + " lacks a function of the libjpeg 6.2 interface";
    }
    loaded = std::move(library);
    return &loaded->api;
}

void ReleaseJpegLibrary() {
    Loaded().reset();
}

bool JpegLibraryLoaded() {
    return Loaded() != nullptr;
}

}  // namespace teklo::art
