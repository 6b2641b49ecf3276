#pragma once
// "Delete Company / Year": removes a whole company or one of its financial years
// (CompanyDeletion), then logs the user out.

#include <QDialog>
#include <cstdint>

class QPushButton;
class QTreeWidget;

namespace shell {

class MDIPharma;

class frmDelCmpPhrm : public QDialog {
    Q_OBJECT
public:
    explicit frmDelCmpPhrm(MDIPharma* main);

    QTreeWidget* TvwNewOld;
    QPushButton* cmdDelete;
    QPushButton* cmdClose;

    // Fills the tree from NewMst and OldMst.
    void FillCompanyTree();
    // Makes the node of that key ("N1", "O4") the selected one, as a click does.
    bool SelectNode(const QString& key);

    void cmdDelete_Click();
    void cmdClose_Click();

private:
    MDIPharma* main_;
    QString strKey_;   // key of the last node clicked or collapsed
};

// The log-out that follows a deletion: the login ends (unless other windows are open) and
// no company or year stays chosen.
void LogOutAfterDeletion(MDIPharma* main);

} // namespace shell
