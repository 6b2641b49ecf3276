#pragma once
// The product entry window "Add/Edit Product Add Master": one product of the company, added
// under the sub group chosen in the product tree or edited as the tree's chosen product. The
// name is composed from five name parts (a new part name is stored as soon as the user
// accepts it); the code is proposed from the sub group; three grids hold the godown levels,
// the sources and the extra-field values. Save checks and writes the product in one
// transaction, opens its unit conversions and leaves the window adding the next product of
// the same sub group.
//
// The tree (FrmProductMaster, through the form registry) hands over blnAdd and its chosen
// node; an edit calls TxtDisplay before the window shows. The window sets the tree's
// blnAddOk once Save has run and blnAdd after every save.

#include "masters/ProductRecord.h"
#include "platform/ui/FlexGridBinding.h"
#include "platform/ui/TypedWork.h"

#include <QDialog>
#include <array>
#include <exception>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}
namespace lib {
struct AppState;
}

namespace masters {

class FrmProductMaster;

class FrmProductAddMaster : public QDialog {
    Q_OBJECT
public:
    explicit FrmProductAddMaster(QWidget* parent = nullptr);
    ~FrmProductAddMaster() override;

    QComboBox* cboMGroup;
    QComboBox* CboGroup;
    std::array<QComboBox*, kPartCount> cmbPrd{};   // cmbPrd1 .. cmbPrd5; the part's id in the Tag
    std::array<QLabel*, kPartCount> lbl{};         // lbl1 .. lbl5
    QLineEdit* txtCode;
    QLineEdit* txtName;
    QComboBox* cmbSpec;
    QLineEdit* txtSpec;                            // hidden: what the save writes
    QComboBox* CboUnit;
    QLineEdit* txtFactor1;
    QComboBox* CboUnit2;
    QLineEdit* txtFactor2;
    QComboBox* CboUnit3;
    QComboBox* CboType;
    QLineEdit* TxtRecord;
    QLineEdit* TxtTrfCls;
    QLineEdit* TxtChptHd;
    QCheckBox* ChEnbCtrl;
    ui::FlexGrid* FgGdn;
    ui::FlexGrid* fgSource;
    ui::FlexGrid* FG;
    QPushButton* CmdSave;
    QPushButton* CmdCancel;

    // The product shown for editing, or saved last.
    std::int32_t lngPrdId = 0;

    // The grid columns of the godown levels and of the sources.
    enum class GdnCol { Name, Min, Max, Id };
    enum class SrcCol { Date, Code, Name, Suppl, Id };

    Q_INVOKABLE void Form_Load();
    // Shows the product of the tree's chosen node for editing.
    Q_INVOKABLE void TxtDisplay();

    void CmdSave_Click();
    // Validation of a control as the user leaves it; false keeps the focus there.
    bool cmbPrd_Validate(int part);     // part 1 .. 5
    bool cboMGroup_Validate();
    bool CboGroup_Validate();
    void cmbSpec_Validate();

    // The product as the controls and grids hold it.
    ProductRecord Record() const;
    // The lines of the godown and source grids.
    const std::vector<PrdGodownLine>& GodownLines() const { return doc_.godowns; }
    const std::vector<PrdSourceLine>& SourceLines() const { return doc_.sources; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Helpers the window's files share.
    static lib::AppState& entryState();
    static db::Connection& entryMaster();
    static std::int32_t comboId(const QComboBox* c);
    static void chooseComboId(QComboBox* c, std::int32_t id);
    // A failed read or step: the named box, and the window goes on.
    static void entryFailed(const char* step, const std::exception& e);

    FrmProductMaster* tree() const;
    void SetupPrdWindow();
    void Combolist();
    void DefaultSet();
    void Popcombo();
    void ClearEntry();
    void NewProduct();
    void GenPrdCode();
    // The chosen sub group's code read and a code proposed from it into txtCode.
    // Throws db::DbError.
    void ProposeCode();
    void FillFields(const std::vector<PrdFieldLine>& fields);
    void ShowGrids();
    void ComposeName();
    void SetGroupsLocked(bool locked);
    // Runs the validation still owed by the control left last (a Save by F12 or by its
    // shortcut leaves no control); false when it kept the focus.
    bool CompleteValidation();
    bool Validate(QWidget* control);
    // The second checks and the save; true when it committed.
    bool SaveProduct();
    void ShowRuleRefusal(const lib::Result<int>& result);

    // Grid rules.
    bool GodownCell(int row, int col, QString& text);
    bool SourceCell(int row, int col, QString& text);
    bool FieldCell(int row, int col, QString& text);
    void SourceRowLeft();

    ProductRecord doc_;
    std::unique_ptr<ui::LineBinding<PrdGodownLine, GdnCol>> gdnLines_;
    std::unique_ptr<ui::LineBinding<PrdSourceLine, SrcCol>> srcLines_;

    bool blnAdd_ = true;
    int intNoCtrlOld_ = 0;
    QString strCompPref_;
    std::int32_t lngPrdGrpMnId_ = 0;
    QString strMGroup_;
    std::int32_t lngPrdGrpId_ = 0;
    QString strGroup_;
    QString strGrpCode_;
    QString strNewCode_;

    QWidget* owed_ = nullptr;           // the validating control whose validation is owed
    std::int32_t pendingGdnId_ = 0;     // what the godown cell just looked up
    std::optional<SourceAccount> pendingAccount_;
    int lastSourceRow_ = 1;
    bool movingRow_ = false;
    // What the window showed once loaded, shown for editing or saved: Escape asks before it
    // throws anything typed since away.
    ui::TypedWork typed_{this};
};

} // namespace masters
