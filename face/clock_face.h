#pragma once

#include <array>
#include <string>
#include <string_view>

#include "color.h"
#include "skin_table.h"

namespace teklo {

// Told once after every operation of the face that changes anything, when
// every field the operation changes holds its new value; an operation that
// changes nothing tells nothing. The observer reads what it shows from the
// face itself, so it never sees half of a change.
class FaceObserver {
  public:
    virtual ~FaceObserver() = default;
    virtual void FaceChanged() = 0;
};

inline constexpr std::string_view kDesignTimeCaption = "Ломбіс";

// Everything the main window shows that changes while the program runs.
// Each operation below that changes a field tells the observer once, after
// it has changed all of them; one given the values the face holds already
// does nothing and tells nothing.
class TClockFace {
  public:
    explicit TClockFace(FaceObserver* observer = nullptr) : m_observer(observer) {}

    void SetObserver(FaceObserver* observer) { m_observer = observer; }

    // Switches to row k of the skin table: the hint's show and arming
    // switches off, the row's colour, size, top and left, and picture k the
    // only visible one. The time text and the hint's visibility stay as
    // they are.
    void ApplySkin(SkinIndex k);

    // Every picture's visibility, skin k's at k - 1.
    const std::array<bool, kSkinCount>& SkinVisibility() const { return m_skinVisible; }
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
    // The switches of the hint's show and arming timers (hint_blink.h).
    bool HintShowOn() const { return m_hintShowOn; }
    bool HintArmOn() const { return m_hintArmOn; }

    void SetTimeText(std::string_view text);
    void SetHintVisible(bool visible);
    void SetHintShowOn(bool on);
    void SetHintArmOn(bool on);

  private:
    // Gives `field` the value; whether that changed it.
    template <typename T, typename U>
    static bool Assign(T& field, const U& value);
    // Tells the observer, once an operation is done, when it changed anything.
    void Report(bool changed) const;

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
