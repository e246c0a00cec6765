#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/menu_glyph.h"
#include "component.h"
#include "face/shortcut.h"

namespace teklo::ui {

// One entry of a menu: a caption, a shortcut key, an optional 16 x 16
// picture and a click handler. An item may hold sub-items of its own; it
// owns them and keeps them in menu order.
class TMenuItem final : public TComponent {
  public:
    explicit TMenuItem(std::string name) : TComponent(std::move(name)) {}

    // UTF-8; the caption "-" makes the item a separator line.
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string caption);
    bool IsSeparator() const { return m_caption == "-"; }

    // 0 when the item has no shortcut.
    TShortCut ShortCut() const { return m_shortCut; }
    void SetShortCut(TShortCut shortCut);

    // The item's own copy of its picture; none when empty.
    const std::optional<art::MenuGlyph>& Picture() const { return m_picture; }
    void SetPicture(std::optional<art::MenuGlyph> picture) { m_picture = std::move(picture); }

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    const TNotifyEvent& OnClick() const { return m_onClick; }
    void SetOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }
    // Runs the click handler with this item as the sender. A disabled item
    // runs nothing, whoever asks. An error the handler raises goes to the
    // caller, which reports it as the error of an event handler.
    void Click();

    // Creates a sub-item after the existing ones.
    TMenuItem& Add(std::string name);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return m_items; }

  private:
    std::string m_caption;
    TShortCut m_shortCut = 0;
    std::optional<art::MenuGlyph> m_picture;
    bool m_visible = true;
    bool m_enabled = true;
    TNotifyEvent m_onClick;
    std::vector<std::unique_ptr<TMenuItem>> m_items;
};

}  // namespace teklo::ui
