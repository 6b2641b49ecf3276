#pragma once
// The footer boxes of the purchase with a godown per line: the discount, the sales tax, the
// add-other and the less-other charge, each a per cent and a value, beside the gross and the
// net. A key typed in a box makes that box drive the totals (PurchaseFooter::driver,
// DriveFooter); its number, once it differs from what the totals last saw, works the footer
// out again as it is typed (while the gross is not 0) and as the box is left, which rewrites
// it with two decimals. The boxes take keys only while a document is entered; their keys and
// moves are those of FooterBoxes.

#include <QObject>

class QGridLayout;
class QLineEdit;

namespace entries {

class FooterBoxes;
class FrmPurPhrmI;

class PurchaseFooterBoxes : public QObject {
public:
    // Makes the window's eight boxes (TxtDiscRate .. TxtLOVal) with their captions.
    explicit PurchaseFooterBoxes(FrmPurPhrmI* window);
    QGridLayout* Layout() const { return layout_; }
    // The footer's numbers into the boxes, but for the box being typed in.
    void Show();

private:
    // The box's number taken: as typed, or as the box is left.
    void Taken(int code, bool leaving);
    QLineEdit* Box(int code) const;

    FrmPurPhrmI& w_;
    QGridLayout* layout_;
    FooterBoxes* boxes_;
};

} // namespace entries
