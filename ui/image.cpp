/*
 * Holds the control's picture and its size, which is read once when the picture is set. AutoSize
 * makes AdjustBounds use the picture's size. Paint draws from the control's corner, and IsOpaque
 * compares the stored size with the control's.
 */
#include "image.h"

#include "exceptions.h"

namespace teklo::ui {

void TImage::SetPicture(std::unique_ptr<TPicture> picture) {
    if (picture == m_picture) {
        return;
    }
    ChangeAppearance([&] {
        m_picture = std::move(picture);
        m_pictureSize =
            m_picture != nullptr ? TSize{m_picture->Width(), m_picture->Height()} : TSize{};
    });
}

void TImage::SetAutoSize(bool autoSize) {
    if (m_autoSize == autoSize) {
        return;
    }
    m_autoSize = autoSize;
    // Asking for the current bounds again makes AdjustBounds apply the new setting.
    SetBoundsRect(BoundsRect());
}

TRect TImage::AdjustBounds(const TRect& requested) const {
    if (!m_autoSize || m_picture == nullptr || m_picture->IsEmpty()) {
        return requested;
    }
    // The top-left corner is kept. For example, a request of (10,10)-(200,200) with a 64×48
    // picture gives a 64×48 box at (10,10).
    return TRect::Bounds(requested.Left, requested.Top, m_picture->Width(), m_picture->Height());
}

void TImage::Paint(Canvas& canvas, const TRect& clip) {
    if (m_picture == nullptr) {
        return;
    }
    // A drawing error becomes an exception, which passes to the form.
    if (auto error = canvas.DrawPicture(*m_picture, BoundsRect().TopLeft(), clip)) {
        throw Exception(*error);
    }
}

bool TImage::IsOpaque() const {
    // An empty picture, or one smaller than the control in either direction, leaves background
    // showing.
    return m_pictureSize.Width > 0 && m_pictureSize.Height > 0 && m_pictureSize.Width >= Width() &&
           m_pictureSize.Height >= Height();
}

}  // namespace teklo::ui
