#pragma once
// Qt's raster painting spreads every fill taller than about a hundred pixel rows (a scroll
// bar's groove, a list's background, a window's frame) over the application's global thread
// pool, a task a strip, and waits for them. With a thread of the pool for each core, each
// task wakes a sleeping thread: on a window's scroll bars and frames the waking costs
// several times the fill. With one thread in the pool the tasks queue for the one that is
// awake. The program, its tests and its benchmarks paint this way.

namespace ui {

// One thread for the global thread pool. Call once, after the application object is made.
void PaintOnOneThread();

} // namespace ui
