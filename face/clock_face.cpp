#include "clock_face.h"

namespace teklo {

template <typename T, typename U>
void TClockFace::Assign(T& field, const U& value, FaceField which) {
    if (field == value) {
        return;
    }
    field = value;
    if (m_observer != nullptr) {
        m_observer->FaceChanged(which);
    }
}

void TClockFace::ApplySkin(SkinIndex k) {
    const TSkin& skin = SkinAt(k);
    SetHintShowOn(false);
    SetHintArmOn(false);
    Assign(m_timeColor, skin.TimeColor, FaceField::TimeColor);
    Assign(m_timeSize, skin.TimeSize, FaceField::TimeSize);
    Assign(m_timeTop, skin.TimeTop, FaceField::TimeTop);
    Assign(m_timeLeft, skin.TimeLeft, FaceField::TimeLeft);
    for (SkinIndex j = 1; j <= kSkinCount; ++j) {
        Assign(m_skinVisible[static_cast<std::size_t>(j - 1)], j == k, SkinVisibleField(j));
    }
}

SkinIndex TClockFace::VisibleSkin() const {
    for (SkinIndex k = 1; k <= kSkinCount; ++k) {
        if (SkinVisible(k)) {
            return k;
        }
    }
    return 0;
}

void TClockFace::SetTimeText(std::string_view text) {
    Assign(m_timeText, text, FaceField::TimeText);
}
void TClockFace::SetHintVisible(bool visible) {
    Assign(m_hintVisible, visible, FaceField::HintVisible);
}
void TClockFace::SetHintShowOn(bool on) {
    Assign(m_hintShowOn, on, FaceField::HintShowOn);
}
void TClockFace::SetHintArmOn(bool on) {
    Assign(m_hintArmOn, on, FaceField::HintArmOn);
}

}  // namespace teklo
