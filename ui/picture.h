#pragma once

#include <memory>
#include <optional>
#include <string>

#include "art/pixel_image.h"

namespace teklo::ui {

// A picture as a picture control holds it: its natural size is known from
// the start, its pixels are made when the drawing layer asks for them, at
// the picture's first draw. The picture keeps no pixels: the drawing layer
// keeps its own copy, keyed by the picture's address, and asks again only
// when it has none (a copy dropped, another screen). A picture is
// therefore held where it cannot move (by unique_ptr) and lives as long as
// its control.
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
        art::PixelImage image;
        std::optional<std::string> error;  // only from the first decode that failed
    };

    // The picture's pixels, made anew at every call and handed over. A
    // decode that fails gives the image as the failure left it, the same
    // at every call; its message comes with the first such call only.
    virtual Decoded Decode() = 0;

    // Expires when the picture is destroyed. A cache keyed by the
    // picture's address keeps it beside the entry, so a later picture at
    // the same address is never taken for this one.
    std::weak_ptr<const void> Lifetime() const { return m_lifetime; }

  private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

}  // namespace teklo::ui
