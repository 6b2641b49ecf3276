#pragma once
// "Search for Voucher": the list of the trade documents of one type in the open company and
// year, shared by the entry forms. The caller names the type; the window hands back the SPId
// of the document chosen with "&Ok", 0 for "&Cancel" or a window closed otherwise.

#include <QDialog>
#include <cstdint>

class QPushButton;
class QTreeWidget;

namespace entries {

class frmSrchPhrmDoc : public QDialog {
    Q_OBJECT
public:
    // List columns.
    enum Col { ColDocNo = 0, ColPatient, ColDate, ColSPId, ColDateKey, ColParty, ColBillNo, ColCount };

    explicit frmSrchPhrmDoc(int docId, QWidget* parent = nullptr);

    // Shows the list of docId modal; the SPId chosen, 0 when cancelled.
    static std::int32_t Pick(int docId);

    QTreeWidget* lvwDoc;
    QPushButton* cmdOk;       // cmdDoc(0)
    QPushButton* cmdCancel;   // cmdDoc(1)

    int intDocId = 0;
    std::int32_t lngSrchTrnId = 0;

    // Fills the list ("There is no Voucher." when it is empty: only "&Cancel" remains).
    void Fill();
    // Sorts ascending by a column's text; "Doc Date" by the date.
    void SortBy(int column);

private:
    std::int32_t chosen_ = 0;
};

} // namespace entries
