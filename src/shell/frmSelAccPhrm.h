#pragma once
// Company and financial-year selection: a tree of companies with their years; OK opens the
// chosen year and hands over to the login.

#include <QDialog>
#include <cstdint>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {

class MDIPharma;

class frmSelAccPhrm : public QDialog {
    Q_OBJECT
public:
    explicit frmSelAccPhrm(MDIPharma* main);

    QTreeWidget* TvwNewOld;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    // Fills the tree from NewMst and OldMst.
    void FillCompanyTree();
    // Selects the year node of that year id (tests and callers that know the year).
    bool SelectYear(std::int16_t oldId);

    void cmdOk_Click();
    void cmdCancel_Click();

private:
    MDIPharma* main_;
    QString strKey_;   // key of the last node clicked or collapsed
};

// Opens the chosen company year: preference string defaults, year dates, status bar, the
// company and year files, company details, shared lists and the salesmen group. Returns
// false (after a box) when the year cannot be opened; nothing is then left half open.
bool OpenCompanyYear(std::int16_t newId, std::int16_t oldId, const QString& companyName, MDIPharma* main);

// Fills a tree with every company (key "N" + id) and its years (key "O" + id) in the item
// data, companies by name and years by their first day.
void FillCompanyYearTree(QTreeWidget* tree);

// Reads the company's parties (asset, liability, employee and cash accounts) into rsActList.
// Throws db::DbError; the list is left as it was then.
void ReadPartyList();

// Reads the company's products, parties and units into the shared lists.
void OpenSharedLists();

// Shows the selection window (one at a time) over the main window.
frmSelAccPhrm* ShowCompanySelection(MDIPharma* main);

} // namespace shell
