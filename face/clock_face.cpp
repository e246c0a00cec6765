/*
 * Keeps the clock face's shown state and tells an observer when a call changes it. Every setter
 * writes through Assign, which stores and returns true only when the value differs, and passes the
 * result to Report, which calls FaceChanged only for a change and a non-null observer, so a call
 * causes at most one notification.
 */
#include "clock_face.h"

namespace teklo {

template <typename T, typename U>
bool TClockFace::Assign(T& field, const U& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

void TClockFace::Report(bool changed) const {
    if (changed && m_observer != nullptr) {
        m_observer->FaceChanged();
    }
}

void TClockFace::ApplySkin(SkinIndex k) {
    const TSkin& skin = SkinAt(k);
    // Using |= rather than || makes every assignment run; the call clears both hint flags, copies
    // skin k's time style and leaves only skin k visible.
    bool changed = Assign(m_hintShowOn, false);
    changed |= Assign(m_hintArmOn, false);
    changed |= Assign(m_timeColor, skin.TimeColor);
    changed |= Assign(m_timeSize, skin.TimeSize);
    changed |= Assign(m_timeTop, skin.TimeTop);
    changed |= Assign(m_timeLeft, skin.TimeLeft);
    for (SkinIndex j = 1; j <= kSkinCount; ++j) {
        changed |= Assign(m_skinVisible[static_cast<std::size_t>(j - 1)], j == k);
    }
    Report(changed);
}

SkinIndex TClockFace::VisibleSkin() const {
    for (SkinIndex k = 1; k <= kSkinCount; ++k) {
        if (SkinVisible(k)) {
            return k;
        }
    }
    // 0 means no skin is visible.
    return 0;
}

void TClockFace::SetTimeText(std::string_view text) {
    Report(Assign(m_timeText, text));
}
void TClockFace::SetHintVisible(bool visible) {
    Report(Assign(m_hintVisible, visible));
}
void TClockFace::SetHintShowOn(bool on) {
    Report(Assign(m_hintShowOn, on));
}
void TClockFace::SetHintArmOn(bool on) {
    Report(Assign(m_hintArmOn, on));
}

}  // namespace teklo
