/*
 * Reads the companies and years of a source folder, offers them as a two-level tree, and hands the
 * chosen pair of ids to the caller. ReadSourceCompanies runs first and its list is passed to the
 * dialog, which touches no source file itself. The ids travel as text keys on the tree nodes until
 * cmdOk_Click writes them to the shared TransferHandOver. For the import variant, OK also sees to
 * the interest account in the open company's own data.
 */
#include "datatransfer/frmSelCmpPhrm.h"

#include "datatransfer/TransferFiles.h"
#include "datatransfer/TransferHandOver.h"
#include "lib/AppState.h"
#include "lib/CompanySave.h"
#include "platform/db/Damage.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace datatransfer {

// Each failure, whether from the check or from a query, becomes one refusal built by fault with
// the file's path. An error halfway drops what was read so far, so the caller gets a full list or
// none.
lib::Result<std::vector<SourceCompany>> ReadSourceCompanies(const QString& folder)
{
    const QString path = FileInFolder(folder, QStringLiteral("QNSYSDB.mdb"));
    auto fault = [&](const QString& why) { return FileFault(path, QStringLiteral("read"), why); };
    // The file is checked before it is opened, and anything but Sound ends the read with the
    // check's own finding.
    const db::FileCheck check = db::QuickCheck(path);
    if (check.state != db::FileCheck::State::Sound)
        return fault(check.finding);
    std::vector<SourceCompany> companies;
    try {
        db::Connection cn;
        cn.OpenReadOnly(path);
        auto rs = cn.OpenRecordset(QStringLiteral("select NewId, NewName from NewMst order by NewName"));
        for (; !rs.EOF_(); rs.MoveNext())
            companies.push_back({std::int16_t(rs[0].toInt()), rs[1].toString(), {}});
        // One query per company, made after the company list is complete. A company without years
        // stays in the list with an empty vector, and shows in the tree as a node with nothing
        // beneath it.
        for (SourceCompany& c : companies) {
            auto ys = cn.OpenRecordset(
                QStringLiteral("select OldId, OldFrDt, OldToDt from OldMst where NewId = ? order by OldFrDt"), {c.id});
            for (; !ys.EOF_(); ys.MoveNext())
                c.years.push_back({std::int16_t(ys[0].toInt()), ys[1].toDate(), ys[2].toDate()});
        }
    } catch (const db::DbError& e) {
        return fault(e.description());
    }
    return companies;
}

QString YearNodeText(const QDate& from, const QDate& to)
{
    // The C locale keeps month names in English whatever the system language.
    const QLocale c = QLocale::c();
    return QStringLiteral("From   %1  To  %2")
        .arg(c.toString(from, QStringLiteral("dd/MMM/yyyy")), c.toString(to, QStringLiteral("dd/MMM/yyyy")));
}

// Two checks with different reach: the first looks for account 24 in the open company and returns
// early, the second looks for it in the whole table. If company 3 owns account 24 and company 5 is
// open, the first finds nothing, the second finds the row, and nothing is inserted.
void AddExciseInterestAct()
{
    lib::AppState& s = App::state();
    auto has = s.cnYear.OpenRecordset(QStringLiteral("select 1 from Mst.ActMst where ActId = 24 and NewId = ?"),
                                      {s.intNewId});
    if (!has.EOF_())
        return;
    has.Close();
    auto tr = lib::BeginCompanySave();
    // Account 24 of any company is left as it is: the key is the whole table's.
    if (s.cnYear.OpenRecordset(QStringLiteral("select 1 from Mst.ActMst where ActId = 24")).EOF_()) {
        s.cnYear.Execute(QStringLiteral("insert into Mst.ActMst (ActId, NewId, OldId, ActName, ActType, ActGrpId, "
                                        "ActUsrCode1, ActUsrCode2, Mstts) values (24, ?, ?, ?, ?, 8, ?, 0, 0)"),
                         {s.intNewId, s.intOldId, QStringLiteral("Interest on Excise"), QStringLiteral("EXPN"),
                          QStringLiteral("INT")});
        // Belongs to the insert: the flag is set only when the account was really added, and in
        // the same save.
        s.cnYear.Execute(QStringLiteral("update Mst.PrdUpd set PrdUpd1 = 1"));
    }
    tr.Commit();
}

// The list is used only while the tree is built and need not outlive the constructor.
frmSelCmpPhrm::frmSelCmpPhrm(TransferVariant variant, const std::vector<SourceCompany>& companies, QWidget* parent)
    : QDialog(parent), variant_(variant)
{
    setObjectName(TextsOf(variant).picker);
    setWindowTitle(QStringLiteral("Select Company"));
    resize(ui::TwipsToPixels(7590), ui::TwipsToPixels(4920));
    TvwNewOld = new QTreeWidget(this);
    TvwNewOld->setObjectName(QStringLiteral("TvwNewOld"));
    TvwNewOld->setHeaderHidden(true);
    TvwNewOld->setColumnCount(1);
    for (const SourceCompany& c : companies) {
        auto* company = new QTreeWidgetItem(TvwNewOld, {c.name});
        // Keys are a letter and the id, "N12" for a company and "O7" for a year; cmdOk_Click
        // relies on the prefix being exactly one character.
        company->setData(0, Qt::UserRole, QStringLiteral("N%1").arg(c.id));
        for (const SourceYear& y : c.years) {
            auto* year = new QTreeWidgetItem(company, {YearNodeText(y.from, y.to)});
            year->setData(0, Qt::UserRole, QStringLiteral("O%1").arg(y.id));
        }
    }
    TvwNewOld->expandAll();
    // The first company starts as current, so pressing OK at once asks for a year.
    if (TvwNewOld->topLevelItemCount() > 0)
        TvwNewOld->setCurrentItem(TvwNewOld->topLevelItem(0));
    cmdOk = ui::NamedButton(this, "cmdOk", "OK");
    cmdCancel = ui::NamedButton(this, "cmdCancel", "Cancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TvwNewOld);
    layout->addLayout(ui::ButtonRow({cmdOk, cmdCancel}));
    ui::TabOrderAsLaidOut(this);
    ui::SetDefaultButton(this, cmdOk);
    ui::SetCancelButton(this, cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a year counts as OK. On a company node it does nothing here, which spares the
    // user the message when only opening or closing the branch.
    connect(TvwNewOld, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent())
            cmdOk_Click();
    });
}

void frmSelCmpPhrm::cmdOk_Click()
{
    // The node that is selected now decides: a company node asks for a year.
    const QTreeWidgetItem* node = TvwNewOld->currentItem();
    if (!node || !node->parent()) {
        ui::MsgBox(QStringLiteral("Please select year."), ui::vbInformation, QStringLiteral("Validation Message"));
        return;
    }
    TransferHandOver& h = TransferHandOver::Get();
    // mid(1) drops the prefix letter, so "N12" gives 12. The parent node holds the company, the
    // selected node the year.
    h.intSrcNewId = std::int16_t(node->parent()->data(0, Qt::UserRole).toString().mid(1).toInt());
    h.intSrcOldId = std::int16_t(node->data(0, Qt::UserRole).toString().mid(1).toInt());
    if (variant_ == TransferVariant::Import) {
        // A database error here is shown but does not undo the pick: the ids are already handed
        // over and the dialog is still accepted.
        try {
            AddExciseInterestAct();
        } catch (const db::DbError& e) {
            ui::MsgBox(QStringLiteral("(Interest on Excise) %1 %2 %3").arg(e.description()).arg(e.number()).arg(e.source()),
                       ui::vbInformation, QStringLiteral("Information message"));
        }
    }
    accept();
}

} // namespace datatransfer
