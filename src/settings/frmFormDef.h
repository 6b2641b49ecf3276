#pragma once
// "Entry form customisation": the optional controls and grid columns of the pharma sales
// invoice, purchase and opening stock switched on (Yes) or off (No), and the reset that
// registers the forms again and copies their rows from the settings template
// (FormCustomisation.h). Rows are kept in the grids by their FormDef2Id.

#include "platform/ui/Form.h"
#include "settings/FormCustomisation.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace ui {
class FlexGrid;
}

namespace settings {

class frmFormDef : public ui::Form {
    Q_OBJECT
public:
    explicit frmFormDef(QWidget* parent = nullptr);

    Q_INVOKABLE void Form_Load();

    QComboBox* cboDoc;
    QPushButton* cmdShow;
    QPushButton* cmdSave;
    QPushButton* cmdReset;
    QPushButton* cmdClose;
    QTabWidget* SSTab1;
    ui::FlexGrid* FG;    // "Header / Footer fields"
    ui::FlexGrid* FGP;   // "Products fields"

    // Grid columns.
    enum Col { ColName = 0, ColRequired = 1, ColId = 2, ColBookMark = 3, ColCaption = 4 };

    void FillDocList();
    void ClearCustScreen();
    void ShowCustomisation(int docId);
    // Writes Required of the rows shown; true after the commit.
    bool SaveCustomisation();

    void cmdShow_Click();
    void cmdSave_Click();
    void cmdReset_Click();
    void cmdClose_Click();

private:
    void setUpGrid(ui::FlexGrid* grid, const char* nameHeader);
    void fillGrid(ui::FlexGrid* grid, const std::vector<CustRow>& rows);
    void gridKeyPress(ui::FlexGrid* grid, int& keyAscii);
    bool loaded_ = false;
};

} // namespace settings
