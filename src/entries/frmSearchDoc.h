#pragma once
// "Search for Voucher" of the quotation (and of the standard bill and challan forms): the
// documents of one type in the open company and year, from the document headers (SP) or the
// order headers (SPOrd) as intInd says, each with its party. The window hands back the id of
// the document chosen with "&Ok" (the first in id order until another is chosen), 0 for
// "&Cancel" or a window closed otherwise.

#include <QDialog>
#include <cstdint>

class QPushButton;
class QTreeWidget;

namespace entries {

class frmSearchDoc : public QDialog {
    Q_OBJECT
public:
    enum Col { ColDocNo = 0, ColDate, ColId, ColParty, ColDateKey, ColCount };

    explicit frmSearchDoc(int docId, QWidget* parent = nullptr);

    // The table searched, kept for the program's run as the callers set it: 1 or 2 the
    // document headers, 3 or 4 the order headers. 0 (no caller has set it) lists as 1.
    static int& intInd();

    // Shows the list of docId modal; the id chosen, 0 when cancelled.
    static std::int32_t Pick(int docId);

    QTreeWidget* lvwDoc;
    QPushButton* cmdOk;       // cmdDoc(0)
    QPushButton* cmdCancel;   // cmdDoc(1)

    int intDocId = 0;
    std::int32_t lngSrchTrnId = 0;

    void Fill();
    void SortBy(int column);

private:
    std::int32_t chosen_ = 0;
};

} // namespace entries
