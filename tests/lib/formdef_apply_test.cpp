// The company's customisation rows applied to a form at its load: hidden or shown controls,
// label captions, grid columns hidden or recaptioned, and what a bad row or a settings file
// without the tables does.
#include "core_fixture.h"

#include "lib/ApplyFormDef.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace formdef_apply {

// A form with a grid FG and the controls the default rows of the sales invoice name.
class CustomisedForm : public QWidget {
public:
    CustomisedForm()
    {
        FG = new ui::FlexGrid(this);
        FG->setObjectName(QStringLiteral("FG"));
        FG->SetCols(10);
        FG->SetTextMatrix(0, 7, QStringLiteral("Free Qty"));
        FG->SetColWidth(7, 60);
        auto named = [this](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
        TxtDueDays = static_cast<QLineEdit*>(named(new QLineEdit(this), "TxtDueDays"));
        LblDueDay = static_cast<QLabel*>(named(new QLabel(QStringLiteral("DueDays"), this), "LblDueDay"));
        CboSalName = static_cast<QComboBox*>(named(new QComboBox(this), "CboSalName"));
        TxtSalCode = static_cast<QLineEdit*>(named(new QLineEdit(this), "TxtSalCode"));
        LblSalMan = static_cast<QLabel*>(named(new QLabel(QStringLiteral("Salesman"), this), "LblSalMan"));
        ChkUpStk = static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("Update"), this), "ChkUpStk"));
    }
    ui::FlexGrid* FG;
    QLineEdit* TxtDueDays;
    QLabel* LblDueDay;
    QComboBox* CboSalName;
    QLineEdit* TxtSalCode;
    QLabel* LblSalMan;
    QCheckBox* ChkUpStk;
};

class FormDefApplyTest : public CoreDb {
protected:
    ScriptedBoxes boxes;

    void settings(const QString& sql, const db::Params& params = {}) { App::state().cnSetting.Execute(sql, params); }

    // A customisation row of the company's sales invoice (document type 93).
    void row(int id, const char* type, const char* name, const char* name2, const char* label, int required,
             const char* caption)
    {
        settings(QStringLiteral("insert or ignore into FormDef1 (FormDef1Id, NewId, FormName, DocId) values "
                                "(20, 1, 'FrmSalesPhrmI', 93)"));
        settings(QStringLiteral("insert into FormDef2 (FormDef2Id, FormDef1Id, CtrlType, CtrlName, CtrlName2, "
                                "CtrlLblname, Required, CtrlCaption) values (?, 20, ?, ?, ?, ?, ?, ?)"),
                 {id, type, name, name2, label, required, caption ? db::Value(caption) : db::Value()});
    }
};

TEST_F(FormDefApplyTest, WithoutRowsTheFormStaysAsDesigned)
{
    CustomisedForm form;
    // The template's rows belong to no company; another company's and another form's do not apply.
    settings(QStringLiteral("insert into FormDef1 (FormDef1Id, NewId, FormName, DocId) values (21, 2, 'x', 93), "
                            "(22, 1, 'y', 92)"));
    settings(QStringLiteral("insert into FormDef2 (FormDef2Id, FormDef1Id, CtrlType, CtrlName, Required) values "
                            "(1, 21, 'TB', 'TxtDueDays', 0), (2, 22, 'TB', 'TxtDueDays', 0)"));
    lib::ApplyFormDef(&form, 93);
    EXPECT_FALSE(form.TxtDueDays->isHidden());
    EXPECT_EQ(form.FG->ColWidth(7), 60);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FormDefApplyTest, RowsHideShowAndRecaption)
{
    CustomisedForm form;
    form.CboSalName->hide();
    row(1, "FG", "FG", "7", " ", 1, "Bonus");
    row(2, "TB", "TxtDueDays", " ", "LblDueDay", 0, "Credit Days");
    row(3, "CB", "CboSalName", "TxtSalCode", "LblSalMan", 1, "Agent");
    // A label named as the control (not as the label) changes only its visibility.
    row(4, "LB", "LblSalMan", " ", " ", 1, "Ignored");
    // Lower-case fg is a control row: it hides the control named FG, not a column.
    row(5, "fg", "ChkUpStk", " ", " ", 0, "x");
    lib::ApplyFormDef(&form, 93);
    EXPECT_EQ(form.FG->TextMatrix(0, 7), QStringLiteral("Bonus"));
    EXPECT_EQ(form.FG->ColWidth(7), 60);
    EXPECT_TRUE(form.TxtDueDays->isHidden());
    EXPECT_TRUE(form.LblDueDay->isHidden());
    EXPECT_EQ(form.LblDueDay->text(), QStringLiteral("Credit Days"));
    EXPECT_FALSE(form.CboSalName->isHidden());
    EXPECT_FALSE(form.TxtSalCode->isHidden());
    EXPECT_EQ(form.LblSalMan->text(), QStringLiteral("Agent"));
    EXPECT_TRUE(form.ChkUpStk->isHidden());
    EXPECT_FALSE(form.FG->isHidden());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FormDefApplyTest, ABadRowSpoilsOnlyItselfAndTheLaterRowDecides)
{
    CustomisedForm form;
    row(1, "FG", "FG", "12", " ", 0, "x");           // no such column
    row(2, "FG", "FG", "7", " ", 0, "x");
    row(3, "CB", "TxtDueDays", " ", " ", 1, "x");
    row(4, "TB", "TxtDueDays", " ", " ", 0, "x");    // "TB" comes after "CB"
    boxes.AnswerDefault();
    lib::ApplyFormDef(&form, 93);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Update customisation settings: ")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informative message"));
    EXPECT_EQ(form.FG->ColWidth(7), 0);
    EXPECT_TRUE(form.TxtDueDays->isHidden());
}

TEST_F(FormDefApplyTest, SettingsWithoutTheTablesSayWhatToDoAndChangeNothing)
{
    CustomisedForm form;
    row(1, "TB", "TxtDueDays", " ", " ", 0, "x");
    settings(QStringLiteral("drop table FormDef2"));
    boxes.AnswerDefault();
    lib::ApplyFormDef(&form, 93);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, lib::FormDefMissingText());
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral(
        "This is new release of 'Tarvelo'. Please make X1, X2 files for this company. For assistance please contact\n\n")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Important message"));
    EXPECT_FALSE(form.TxtDueDays->isHidden());
}

} // namespace formdef_apply
