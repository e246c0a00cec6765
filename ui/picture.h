#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "art/pixel_image.h"

namespace teklo::ui {

// A picture as a picture control holds it: its natural size is known from
// the start, its pixels are made at the first draw and kept. The drawing
// layer keeps server-side copies keyed by a picture's address, so a picture
// is held where it cannot move (by unique_ptr) and lives as long as its
// control.
class TPicture {
  public:
    TPicture() = default;
    virtual ~TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    virtual int Width() const = 0;   // pixels
    virtual int Height() const = 0;  // pixels
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }

    struct Decoded {
        const art::PixelImage& image;
        std::optional<std::string> error;  // only from the call whose decode failed
    };

    // The picture's pixels, decoded by the first call and reused after. A
    // failed decode is not tried again: that call returns its message, and
    // every call returns the image as the failure left it.
    virtual Decoded Image() = 0;

    // Expires when the picture is destroyed. A cache keyed by the
    // picture's address keeps it beside the entry, so a later picture at
    // the same address is never taken for this one.
    std::weak_ptr<const void> Lifetime() const { return m_lifetime; }

    // Tells this picture from every other one made while the program runs,
    // so a kept copy of what it drew is never taken for another's; never 0.
    std::uint64_t Serial() const { return m_serial; }

  private:
    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
    std::uint64_t m_serial = NextSerial();
};

}  // namespace teklo::ui
