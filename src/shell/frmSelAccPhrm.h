#pragma once
// Company and financial-year selection: a tree of companies with their years; OK opens the
// chosen year and hands over to the login.

#include "shell/CompanyOpening.h"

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

// Fills a tree with every company (key "N" + id) and its years (key "O" + id) in the item
// data, companies by name and years by their first day.
void FillCompanyYearTree(QTreeWidget* tree);

// The status bar panels of the main window (company, year) as the opening shows them.
YearShown StatusPanels(MDIPharma* main);

// Shows the selection window (one at a time) over the main window.
frmSelAccPhrm* ShowCompanySelection(MDIPharma* main);

} // namespace shell
