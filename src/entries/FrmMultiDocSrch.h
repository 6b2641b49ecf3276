#pragma once
// "Search for Voucher" with a tick box per row: the open documents of one type for one party
// dated on or before a date, in the open company and year, shared by the entry forms that take
// other documents' lines into theirs (the sales invoice its delivery challans, the purchase its
// goods received notes). A document is open while no other document holds it: its LinkId is 0
// and no document names it in DCGRN. The caller names the type, the party and the date; "&Ok"
// hands back the SPIds ticked, top to bottom, "&Cancel" none.

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace entries {

class FrmMultiDocSrch : public QDialog {
    Q_OBJECT
public:
    // List columns: the hidden ones hold the SPId, the party and the date as yyyyMMdd.
    enum Col { ColDocNo = 0, ColDate, ColSPId, ColParty, ColDateKey, ColCount };

    FrmMultiDocSrch(int docId, std::int32_t partyId, const QDate& salDate, QWidget* parent = nullptr);

    // Shows the list modal; the SPIds ticked, none when cancelled or nothing was ticked.
    static std::vector<std::int32_t> Pick(int docId, std::int32_t partyId, const QDate& salDate);

    QTreeWidget* lvwDoc;
    QPushButton* cmdOk;       // cmdDoc(0)
    QPushButton* cmdCancel;   // cmdDoc(1)

    int intDocId = 0;
    std::int32_t lngPrtyId = 0;
    QDate SalDate;
    // The ids ticked when "&Ok" was pressed, in the list's order; empty after "&Cancel".
    std::vector<std::int32_t> lngSelSpIds;

    // Fills the list ("There is no Voucher." when it is empty: only "&Cancel" remains).
    void Fill();
    // Sorts ascending by a column's text; "Doc Date" by the date.
    void SortBy(int column);
    // Ticks or clears the row of that SPId (false when it is not listed).
    bool Tick(std::int32_t spId, bool ticked = true);
};

} // namespace entries
