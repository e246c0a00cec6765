#pragma once

#include <memory>
#include <string>
#include <variant>

namespace teklo::art {

struct JpegApi;

// libjpeg for the pictures that share it, loaded when its functions are
// first asked for and unloaded when it is let go or when the object goes.
// The pictures of one display share one (see DecodeSettings): reading their
// headers loads it once, and a decode lets it go, so a clock whose pictures
// all wait on the X server does not keep the decoder mapped, and a decode
// that is needed again loads it again.
class JpegLibrary {
  public:
    JpegLibrary();
    ~JpegLibrary();
    JpegLibrary(const JpegLibrary&) = delete;
    JpegLibrary& operator=(const JpegLibrary&) = delete;

    // The functions, the library loaded first when it is not; or why they
    // cannot be had. They stay valid until the library is let go.
    std::variant<const JpegApi*, std::string> Functions();

    // Lets the library go; every decoder made from its functions must be
    // gone. Nothing happens when it is not loaded.
    void Release();

    bool Loaded() const { return m_mapped != nullptr; }

  private:
    // The library as the dynamic loader has mapped it, with its functions.
    class Mapped;
    std::unique_ptr<Mapped> m_mapped;  // null while not loaded
};

}  // namespace teklo::art
