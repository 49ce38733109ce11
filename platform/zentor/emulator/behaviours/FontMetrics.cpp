// GetFontMetrics: FontType in, the font's dots and the number of fonts out.
#include "FontMetrics.h"

#include "../Behaviours.h"
#include "../Emulator.h"

namespace zentor {

void registerFontMetricsBehaviours(World& w) {
  w.addBehaviour("GetFontMetrics", [](CallContext& c) {
    const auto& pf = c.device()->state<PrinterFonts>();
    const FontMetrics* f = pf.font(c.getInt("FontType"));
    if (!f) return static_cast<int>(kBadParam);
    c.setInt("PrintWidth", f->printWidth);
    c.setInt("CharWidth", f->charWidth);
    c.setInt("CharHeight", f->charHeight);
    c.setInt("FontCount", static_cast<int>(pf.fonts.size()));
    return static_cast<int>(kOk);
  });
}

}  // namespace zentor
