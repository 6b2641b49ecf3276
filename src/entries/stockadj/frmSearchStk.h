#pragma once
// "Search for Stock": the stock adjustments of one type (82, 83, 100, 101) in the open company
// and year, in SF1Id order. "&Ok" hands back the SF1Id chosen (the first of the list when none
// was clicked), "&Cancel" 0. The plain windows show it as frmSearchStk, the windows with
// batches as frmSrchStkPhrm; the one with batches sorts "Doc Date" by the date, the plain one
// by the day's text.

#include <QDialog>
#include <cstdint>

class QPushButton;
class QTreeWidget;

namespace entries::stockadj {

class frmSearchStk : public QDialog {
    Q_OBJECT
public:
    enum Col { ColDocNo = 0, ColDate, ColSF1Id, ColDateKey, ColCount };

    explicit frmSearchStk(int docId, QWidget* parent = nullptr);

    // Shows the list of docId modal; the SF1Id chosen, 0 when cancelled.
    static std::int32_t Pick(int docId);

    QTreeWidget* lvwDoc;
    QPushButton* cmdOk;       // cmdDoc(0)
    QPushButton* cmdCancel;   // cmdDoc(1)

    int intDocId = 0;
    std::int32_t lngSF1Id = 0;   // the choice handed back

    // Fills the list ("There is no Stock Information." when it is empty: only "&Cancel" remains).
    void Fill();
    void SortBy(int column);

private:
    bool batches_ = false;
    std::int32_t chosen_ = 0;
};

} // namespace entries::stockadj
