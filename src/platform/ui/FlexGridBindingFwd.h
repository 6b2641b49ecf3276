#pragma once
// Declarations of the line binding (FlexGridBinding.h) for headers that only hold one.

namespace ui {

// Outcome: what a column's edit rule answers (FlexGridBinding.h); bool unless the window's
// rules answer with a result of their own.
template <class Line, class Col, class Outcome = bool>
struct GridColumn;
template <class Line, class Col, class Outcome = bool>
class LineBinding;

} // namespace ui
