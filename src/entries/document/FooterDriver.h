#pragma once
// The totals of the windows with a godown per line (the purchase, the purchase return and the
// delivery challan): the gross is the sum of the lines' totals; the footer holds four pairs of
// a rate and a value (discount, tax, add other, less other) in the order of the charge-box
// codes 0 to 7 (discount rate, discount value, tax rate, tax value, add-other rate and value,
// less-other rate and value). The box typed last (the driver) decides which side of each pair
// follows the other:
//   -1 (a line changed) or 0: every value from its rate, the discount over the gross and the
//      others over the gross less the discount;
//   1: the discount rate from its value (a gross of 0 leaves it), then the other values;
//   2, 4, 6: that value from its rate;
//   3, 5, 7: that rate from its value over the gross less the discount (a gross of 0, or a
//      base of 0, leaves the rate as it was).
// Every figure computed is rounded to two decimals, as its box shows it. The net is the gross
// less the discount, plus tax and add other, less the less other.

namespace entries {

inline constexpr int kFooterPairBoxes = 8;

// boxes: the eight numbers by code, brought up to date in place. Returns the net. remembered
// (by code, when given) takes every figure computed: what the boxes last showed.
double DriveFooter(double gross, double* boxes, int driver, double* remembered = nullptr);

} // namespace entries
