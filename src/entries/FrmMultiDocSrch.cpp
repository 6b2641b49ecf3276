/*
 * Lists one party's open documents with tick boxes and returns the ids of those ticked. Pick is
 * the whole path: it builds the dialog, fills it, runs it modal and reads lngSelSpIds afterwards.
 * Both buttons pass through HandOver, which keeps the dialog's own list and the shared
 * EntryHandOver equal. Each row carries its SPId as hidden text, which both OK and Tick read back.
 */
#include "entries/FrmMultiDocSrch.h"

#include "entries/DocSearchList.h"
#include "entries/EntryHandOver.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

namespace entries {

namespace {

// Hands the ids over to the caller and to the entry hand-over.
void HandOver(FrmMultiDocSrch& w, std::vector<std::int32_t> ids)
{
    // ids is spent after the move, so the shared copy is taken from the window's member.
    w.lngSelSpIds = std::move(ids);
    EntryHandOver::Get().lngSelSpIds = w.lngSelSpIds;
}

} // namespace

// Without a parent the active window is used, which gives the dialog an owner when it comes from
// Pick.
FrmMultiDocSrch::FrmMultiDocSrch(int docId, std::int32_t partyId, const QDate& salDate, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), intDocId(docId), lngPrtyId(partyId), SalDate(salDate)
{
    setObjectName(QStringLiteral("FrmMultiDocSrch"));
    lvwDoc = doclist::MakeList(this, 2500, 1500, 6930, 6060,
                               {QStringLiteral("Doc No"), QStringLiteral("Doc Date"), QStringLiteral("DocId"),
                                QStringLiteral("Party Name"), QStringLiteral("Sort Date")},
                               {1500, 1200, 0, 0, 0}, ColDate, ColDateKey);
    doclist::MakeButtons(this, lvwDoc, cmdOk, cmdCancel);
    // Enter moves on from control to control: no button takes it.
    cmdOk->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        std::vector<std::int32_t> ids;
        // Rows are read as they stand on screen, so sorting the list also changes the order of the
        // ids returned.
        for (int r = 0; r < lvwDoc->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = lvwDoc->topLevelItem(r);
            if (item->checkState(ColDocNo) == Qt::Checked)
                ids.push_back(std::int32_t(item->text(ColSPId).toLongLong()));
        }
        HandOver(*this, std::move(ids));
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Empties the shared hand-over as well, so that ids from an earlier search do not linger
        // there.
        HandOver(*this, {});
        reject();
    });
}

void FrmMultiDocSrch::Fill()
{
    lvwDoc->clear();
    docwin::Step(QStringLiteral("Activating "), [&] {
        // The date bound is the start of the next day: for 10 April the query asks for dates
        // before 11 April, so a document stamped 10 April 18:30 still counts. A null LinkId is
        // treated as 0, and a document that names itself in DCGRN is not held by that.
        lib::AppState& s = App::state();
        // Open: no document took it by its lines (LinkId) nor holds it by its number (DCGRN).
        auto rs = s.cnYear.OpenRecordset(
            QStringLiteral("Select SPId, DocPref, DocNo, DocDate, Act1Id from SP where DocId = ? And NewId = ? And "
                           "OldId = ? And Act1Id = ? And coalesce(LinkId, 0) = 0 And DocDate < ? And not exists "
                           "(Select 1 from SP b where b.DCGRN = SP.SPId And b.SPId <> SP.SPId) order by SPId"),
            {intDocId, s.intNewId, s.intOldId, lngPrtyId, SalDate.addDays(1)});
        // Read once, because the query admits a single party and every row shows the same name.
        const QString party =
            lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select ActName from ActMst where ActId = ?"), {lngPrtyId})
                .toString();
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QDate date = rs[3].toDate();
            auto* item = new QTreeWidgetItem(lvwDoc);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The checkable flag alone draws no box; an item shows one only after its check state
            // is set.
            item->setCheckState(ColDocNo, Qt::Unchecked);
            // A null prefix counts as empty, leaving just the number.
            item->setText(ColDocNo, (rs[1].isNull() ? QString() : rs[1].toString()) + rs[2].toString());
            item->setText(ColDate, date.toString(QStringLiteral("dd/MMM/yyyy")));
            item->setText(ColSPId, QString::number(rs[0].toInt()));
            item->setText(ColParty, party);
            // As text, "02/Apr/2025" would sort before "15/Jan/2025"; the keys 20250402 and
            // 20250115 put January first.
            item->setText(ColDateKey, date.toString(QStringLiteral("yyyyMMdd")));
        }
    }, QStringLiteral("Information Message"));
    doclist::NoVoucher(lvwDoc, cmdOk);
}

void FrmMultiDocSrch::SortBy(int column)
{
    doclist::SortBy(lvwDoc, column, ColDate, ColDateKey);
}

// Finds the row by its hidden id, so it works in any sort order, and stops at the first match.
bool FrmMultiDocSrch::Tick(std::int32_t spId, bool ticked)
{
    for (int r = 0; r < lvwDoc->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = lvwDoc->topLevelItem(r);
        if (item->text(ColSPId).toLongLong() == spId) {
            item->setCheckState(ColDocNo, ticked ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    }
    return false;
}

std::vector<std::int32_t> FrmMultiDocSrch::Pick(int docId, std::int32_t partyId, const QDate& salDate)
{
    FrmMultiDocSrch w(docId, partyId, salDate);
    w.Fill();
    ui::ExecModal(w);
    // The dialog's result code is not needed: an empty list already stands for cancelled or
    // nothing ticked.
    return w.lngSelSpIds;
}

} // namespace entries
