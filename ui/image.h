#pragma once

#include <memory>

#include "graphic_control.h"
#include "picture.h"

namespace teklo::ui {

// A picture control: draws its picture unscaled and opaque with the
// picture's top-left pixel on the control's, cut at the control's edges.
// Where the picture does not reach, the control draws nothing.
class TImage final : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;

    // The control owns its picture; nullptr when it has none.
    TPicture* Picture() const { return m_picture.get(); }
    void SetPicture(std::unique_ptr<TPicture> picture);

    // While on and the picture is not empty, the control's size is the
    // picture's, whatever size it is asked to take.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    void Paint(Canvas& canvas, const TRect& clip) override;
    bool IsOpaque() const override;

  protected:
    TRect AdjustBounds(const TRect& requested) const override;

  private:
    std::unique_ptr<TPicture> m_picture;
    // The picture's size, which it keeps for its whole life: every paint
    // asks whether the picture covers the control. Empty without one.
    TSize m_pictureSize;
    bool m_autoSize = false;
};

}  // namespace teklo::ui
