/*
 * Edits the record of the open company. Form_Load fills the shared company fields from the system
 * database by the current company id, and the save writes them back under the id current at that
 * moment. After a successful save the company values in the program state and the main window's
 * panel are refreshed, and then the form closes.
 */
#include "shell/frmCmpEdtPharma.h"

#include "lib/AppState.h"
#include "platform/ui/MsgBox.h"
#include "shell/CompanyEdit.h"
#include "shell/MDIPharma.h"
#include "shell/SubMainPharma.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

frmCmpEdtPharma::frmCmpEdtPharma(QWidget* parent) : ui::Form(parent), fields(this)
{
    setObjectName(QStringLiteral("frmCmpEdtPharma"));
    SetCaption(QStringLiteral("Company Information"));
    resize(ui::TwipsToPixels(9375), ui::TwipsToPixels(6870));

    cmdsave = new QPushButton(QStringLiteral("&Save"), this);
    cmdsave->setObjectName(QStringLiteral("cmdsave"));
    cmdclose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    cmdsave->setAutoDefault(false);
    cmdclose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdclose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields.grid);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(fields.txtname, &QLineEdit::textChanged, this, &frmCmpEdtPharma::txtname_Change);
    connect(cmdsave, &QPushButton::clicked, this, &frmCmpEdtPharma::cmdsave_Click);
    connect(cmdclose, &QPushButton::clicked, this, &frmCmpEdtPharma::cmdclose_Click);
    SetCancelButton(cmdclose);
    fields.SelectType(0);
    // Called directly because the name box has sent no textChanged yet; its empty text disables
    // Save from the start.
    txtname_Change();
}

void frmCmpEdtPharma::Form_Load()
{
    lib::AppState& s = App::state();
    // Stays empty in three cases: no company id, no row for the id, or a failed read. A filled
    // error text tells the last case from the other two.
    std::optional<CompanyRecord> record;
    QString error;
    if (s.intNewId > 0) {
        try {
            record = LoadCompanyRecord(s.cnSystem2, s.intNewId);
        } catch (const db::DbError& e) {
            error = QStringLiteral("(Loading form) ") + e.description() + QLatin1Char(' ') +
                    QString::number(e.number()) + QLatin1Char(' ') + e.source();
        }
    }
    if (!record) {
        // Nothing to edit: no company is open, or its row is gone.
        if (error.isEmpty())
            ui::MsgBox(QString::fromLatin1(kNoCompanyText), ui::vbCritical, QString::fromLatin1(kNoCompanyTitle));
        else
            ui::MsgBox(error, ui::vbInformation, QStringLiteral("Informative message"));
        setEnabled(false);
        // Unloading waits for the event loop, so the form does not close in the middle of its own
        // load; being disabled, it takes no input until then.
        QTimer::singleShot(0, this, [this] { Unload(); });
        return;
    }
    fields.Write(record->details);
    fields.SelectType(record->companyType);
    // Qt sends no textChanged when the text written equals the text already there, so the state of
    // Save is set explicitly.
    txtname_Change();
}

void frmCmpEdtPharma::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // The form is placed on its first showing only, so a later hide and show does not undo a move
    // by the user.
    if (placed_)
        return;
    placed_ = true;
    MoveFrame(1000, 0);
}

void frmCmpEdtPharma::txtname_Change()
{
    // Only an empty text disables Save. A name made of blanks enables it, so any stricter rule has
    // to sit in the save itself.
    cmdsave->setEnabled(!fields.txtname->text().isEmpty());
}

void frmCmpEdtPharma::cmdsave_Click()
{
    // A type not chosen is refused by the save before it reads anything.
    lib::AppState& s = App::state();
    const lib::Result<> r = SaveCompanyEdit(s.cnSystem2, s.intNewId, fields.Read(), fields.SelectedType());
    if (!r) {
        lib::ShowRefusal(r.refusal());
        return;
    }
    // The reload comes before the panel is set, because the panel takes its text from strCompName
    // in the program state and not from the form.
    LoadCompanyInfo(s.intNewId, s.cnSystem2);
    if (MDIPharma* main = MDIPharma::Instance())
        main->SetPanel(1, s.strCompName);
    Unload();
}

void frmCmpEdtPharma::cmdclose_Click()
{
    Unload();
}

} // namespace shell
