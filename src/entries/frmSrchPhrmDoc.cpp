/*
 * Offers the documents of one type in a modal list and gives back the id of the one picked. Pick
 * builds the window, fills it and runs it, then reads lngSrchTrnId, which the list helper was
 * handed at construction together with chosen_. Fill seeds chosen_ with the first row, so a choice
 * exists before the user touches the list.
 */
#include "entries/frmSrchPhrmDoc.h"

#include "entries/DocSearchList.h"
#include "entries/EntryHandOver.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

namespace entries {

namespace {

const QString kInfo = QStringLiteral("Information Message");

} // namespace

frmSrchPhrmDoc::frmSrchPhrmDoc(int docId, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), intDocId(docId)
{
    setObjectName(QStringLiteral("frmSrchPhrmDoc"));
    // Only purchases show the party's bill number. For other types the column stays in the list
    // with width 0, so Fill can write to it regardless, and the party name gets the wider 3000.
    const bool purchase = intDocId == lib::doc::kPurchase;
    lvwDoc = doclist::MakeList(this, 2000, 1500, 8250, 6060,
                               {QStringLiteral("Doc No"), QStringLiteral("Patient Name"), QStringLiteral("Doc Date"),
                                QStringLiteral("SPId"), QStringLiteral("DocDate"), QStringLiteral("Party Name "),
                                purchase ? QStringLiteral("Party Bill No") : QString()},
                               {800, 2300, 1500, 0, 0, purchase ? 2500 : 3000, purchase ? 1200 : 0}, ColDate, ColDateKey);
    doclist::MakeButtons(this, lvwDoc, cmdOk, cmdCancel);
    doclist::ConnectSingleChoice(this, lvwDoc, ColSPId, chosen_, lngSrchTrnId, cmdOk, cmdCancel);
}

void frmSrchPhrmDoc::Fill()
{
    lvwDoc->clear();
    // 0 means no row has been taken yet; without the reset a second Fill would keep an id from the
    // earlier list.
    chosen_ = 0;
    docwin::Step(QStringLiteral("Activating "), [&] {
        lib::AppState& s = App::state();
        auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select SPId, DocPref, DocNo, DocDate, Act1Id, BillNo from SP "
                                                        "where DocId = ? and NewId = ? and OldId = ? order by SPId"),
                                         {intDocId, s.intNewId, s.intOldId});
        for (; !rs.EOF_(); rs.MoveNext()) {
            const std::int32_t spId = std::int32_t(rs[0].toInt());
            const QDate date = rs[3].toDate();
            auto* item = new QTreeWidgetItem(lvwDoc);
            // A null prefix leaves the bare number: prefix "A" and number 12 give "A12", no prefix
            // gives "12".
            item->setText(ColDocNo, (rs[1].isNull() ? QString() : rs[1].toString()) + rs[2].toString());
            // Patient and party are each looked up by a query of their own for every document; the
            // party comes from the master database, so it can't simply be joined to SP here.
            item->setText(ColPatient, lib::GetScalarOrThrow(s.cnYear, QStringLiteral("Select PatName from PatInfo where "
                                                                                     "SpId = ? order by PatInfoId"),
                                                            {spId})
                                          .toString());
            item->setText(ColDate, date.toString(QStringLiteral("dd/MMM/yyyy")));
            item->setText(ColSPId, QString::number(spId));
            // Hidden sort key: as text, 20240105 sorts by date, while the shown 05/Jan/2024 would
            // sort by its day first.
            item->setText(ColDateKey, date.toString(QStringLiteral("yyyyMMdd")));
            item->setText(ColParty, lib::GetScalarOrThrow(s.cnMaster, QStringLiteral("Select ActName from ActMst where "
                                                                                    "ActId = ?"),
                                                          {rs[4].toInt()})
                                        .toString());
            item->setText(ColBillNo, rs[5].isNull() ? QString() : rs[5].toString());
            // The rows come in SPId order, so the lowest id is the starting choice.
            if (chosen_ == 0)
                chosen_ = spId;
        }
    }, kInfo);
    doclist::NoVoucher(lvwDoc, cmdOk);
}

void frmSrchPhrmDoc::SortBy(int column)
{
    doclist::SortBy(lvwDoc, column, ColDate, ColDateKey);
}

std::int32_t frmSrchPhrmDoc::Pick(int docId)
{
    frmSrchPhrmDoc w(docId);
    w.Fill();
    ui::ExecModal(w);
    // The window lives on the stack, so its result must be read before this return destroys it.
    return w.lngSrchTrnId;
}

} // namespace entries
