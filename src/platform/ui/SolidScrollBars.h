#pragma once
// Scroll bars drawn with solid fills. The application style draws a scroll bar's groove and
// slider with gradients and see-through edges; Qt's raster painting hands every such fill of
// a hundred rows or more to its thread pool and waits for it (PaintThreads.h), so a tall
// vertical bar costs several hand-overs each time it is painted, more than the rest of a
// page's screen. These bars look the same in their parts (the groove, its edge, the slider
// and its outline, the arrow buttons as the style draws them), in flat colours worked out
// from the palette, each fill opaque and painted on the spot. A short bar, and every
// horizontal one, is drawn by the style itself.

class QAbstractScrollArea;

namespace ui {

// The area's two scroll bars drawn so, from now on.
void UseSolidScrollBars(QAbstractScrollArea* area);

} // namespace ui
