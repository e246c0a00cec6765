#pragma once

#include "form.h"
#include "geometry.h"
#include "paint_key.h"

namespace teklo::ui {

// Paints the areas a form has marked for a window system that keeps
// copies of small painted areas by what they show: an area whose key is
// kept is shown from its copy and not drawn at all; any other is painted,
// and kept when it may be and was drawn whole. The keys hold everything
// the form's drawing uses; a window system whose own settings change how
// things are drawn drops its copies itself.
//
// `kept` offers Admits(area), Show(key, area) -> bool and Keep(key, area);
// `paint(area)` paints an area, shows it and returns whether every
// control drew in full.
class KeptPainter {
  public:
    explicit KeptPainter(TForm& form) : m_form(form) {}

    template <typename Kept, typename Paint>
    void PaintMarked(Kept& kept, Paint&& paint) {
        // One area at a time: painting may mark more, taken by the same
        // loop. A paint that reports an error (which may run a nested loop
        // and paint again, reusing the key) is never kept.
        TRect area;
        while (m_form.TakePaintArea(area)) {
            const bool keyed = kept.Admits(area) && m_form.RecordPaintKey(area, m_key);
            if (keyed && kept.Show(m_key, area)) {
                continue;
            }
            if (paint(area) && keyed) {
                kept.Keep(m_key, area);
            }
        }
    }

  private:
    TForm& m_form;
    PaintKey m_key;  // of the area being painted, its storage reused
};

}  // namespace teklo::ui
