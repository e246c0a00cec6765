#pragma once

#include <array>
#include <string>
#include <string_view>

#include "color.h"
#include "skin_table.h"

namespace teklo {

// The fields of the face, each reported on its own when it changes.
// SkinVisible of skin k is FaceField(k - 1).
enum class FaceField {
    SkinVisible1 = 0,
    SkinVisible10 = 9,
    TimeText,
    TimeColor,
    TimeSize,
    TimeLeft,
    TimeTop,
    HintVisible,
    HintShowOn,
    HintArmOn,
};
constexpr int kFaceFieldCount = static_cast<int>(FaceField::HintArmOn) + 1;

constexpr FaceField SkinVisibleField(SkinIndex k) {
    return static_cast<FaceField>(k - 1);
}

// Told of every real change, right after the field took its new value. A
// redraw only marks what changed; switches of timers follow at once.
class FaceObserver {
  public:
    virtual ~FaceObserver() = default;
    virtual void FaceChanged(FaceField field) = 0;
};

inline constexpr std::string_view kDesignTimeCaption = "Ломбіс";

// Everything the main window shows that changes while the program runs. A
// setter given the value the field holds does nothing and reports nothing.
class TClockFace {
  public:
    explicit TClockFace(FaceObserver* observer = nullptr) : m_observer(observer) {}

    void SetObserver(FaceObserver* observer) { m_observer = observer; }

    // Switches to row k of the skin table: stops the hint's show and arming
    // switches, takes the row's colour, size, top and left, then makes
    // picture k the only visible one. The time text and the hint's
    // visibility stay as they are.
    void ApplySkin(SkinIndex k);

    bool SkinVisible(SkinIndex k) const {
        return m_skinVisible.at(static_cast<std::size_t>(k - 1));
    }
    SkinIndex VisibleSkin() const;
    const std::string& TimeText() const { return m_timeText; }
    TColor TimeColor() const { return m_timeColor; }
    int TimeSize() const { return m_timeSize; }  // points
    int TimeLeft() const { return m_timeLeft; }  // client pixels
    int TimeTop() const { return m_timeTop; }    // client pixels
    bool HintVisible() const { return m_hintVisible; }
    bool HintShowOn() const { return m_hintShowOn; }
    bool HintArmOn() const { return m_hintArmOn; }

    void SetTimeText(std::string_view text);
    void SetHintVisible(bool visible);
    void SetHintShowOn(bool on);
    void SetHintArmOn(bool on);

  private:
    template <typename T, typename U>
    void Assign(T& field, const U& value, FaceField which);

    FaceObserver* m_observer;
    std::array<bool, kSkinCount> m_skinVisible{true,  false, false, false, false,
                                               false, false, false, false, false};
    std::string m_timeText{kDesignTimeCaption};
    TColor m_timeColor = Skins[0].TimeColor;
    int m_timeSize = Skins[0].TimeSize;
    int m_timeLeft = Skins[0].TimeLeft;
    int m_timeTop = Skins[0].TimeTop;
    bool m_hintVisible = true;
    bool m_hintShowOn = false;
    bool m_hintArmOn = true;
};

}  // namespace teklo
