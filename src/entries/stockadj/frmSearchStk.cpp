/*
 * Shows a list of the stored adjustments of one type and hands back the SF1Id picked. Pick builds
 * the dialog, fills it, runs it modal and returns lngSF1Id. While the list is open the current
 * choice lives in chosen_, which Fill presets and the shared list helpers update; lngSF1Id is the
 * answer and stays 0 until a choice is confirmed. Whether the type keeps batches decides both the
 * object name and how dates sort.
 */
#include "entries/stockadj/frmSearchStk.h"

#include "entries/DocSearchList.h"
#include "entries/EntryHandOver.h"
#include "entries/document/WindowSteps.h"
#include "entries/stockadj/StockAdjDoc.h"
#include "lib/AppState.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

namespace entries::stockadj {

// Without a parent the active window is taken, so the modal dialog has an owner. An unknown type
// behaves like one without batches.
frmSearchStk::frmSearchStk(int docId, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), intDocId(docId)
{
    const StockAdjType* type = StockAdjTypeOf(docId);
    batches_ = type && type->batches;
    setObjectName(batches_ ? QStringLiteral("frmSrchStkPhrm") : QStringLiteral("frmSearchStk"));
    // The plain list sorts its dates by their text: its date key column is the date itself.
    lvwDoc = doclist::MakeList(this, 3800, 1500, 4755, 6060,
                               {QStringLiteral("Doc No"), QStringLiteral("Doc Date"), QStringLiteral("Doc Id"),
                                QStringLiteral("DocDate")},
                               {2500, 1500, 0, 0}, ColDate, batches_ ? ColDateKey : ColDate);
    setWindowTitle(QStringLiteral("Search for Stock"));
    doclist::MakeButtons(this, lvwDoc, cmdOk, cmdCancel);
    doclist::ConnectSingleChoice(this, lvwDoc, ColSF1Id, chosen_, lngSF1Id, cmdOk, cmdCancel);
}

void frmSearchStk::Fill()
{
    lvwDoc->clear();
    chosen_ = 0;
    docwin::Step(QStringLiteral("Activating "), [&] {
        lib::AppState& s = App::state();
        auto rs = s.cnYear.OpenRecordset(QStringLiteral("Select SF1Id, DocPrefix, DocNo, DocDate from SF1 where DocId = ? "
                                                        "and NewId = ? and OldId = ? order by SF1Id"),
                                         {intDocId, s.intNewId, s.intOldId});
        for (; !rs.EOF_(); rs.MoveNext()) {
            const auto id = std::int32_t(rs[0].toInt());
            const QDate date = rs[3].toDate();
            auto* item = new QTreeWidgetItem(lvwDoc);
            item->setText(ColDocNo, (rs[1].isNull() ? QString() : rs[1].toString()) + QStringLiteral("  ") +
                                        rs[2].toString());
            // As text 05/Feb/2024 sorts before 10/Jan/2024; the hidden key 20240205 sorts after
            // 20240110, as the dates do.
            item->setText(ColDate, date.toString(QStringLiteral("dd/MMM/yyyy")));
            item->setText(ColSF1Id, QString::number(id));
            if (batches_)
                item->setText(ColDateKey, date.toString(QStringLiteral("yyyyMMdd")));
            // The first row read has the lowest SF1Id and becomes the preset choice.
            if (chosen_ == 0)
                chosen_ = id;
        }
    }, QStringLiteral("Information Message"));
    doclist::NoVoucher(lvwDoc, cmdOk, QStringLiteral("There is no Stock Information."));
}

void frmSearchStk::SortBy(int column)
{
    // Uses the same key column as the constructor; the two must change together, or clicking the
    // header would sort differently from the list's setup.
    doclist::SortBy(lvwDoc, column, ColDate, batches_ ? ColDateKey : ColDate);
}

std::int32_t frmSearchStk::Pick(int docId)
{
    frmSearchStk w(docId);
    w.Fill();
    ui::ExecModal(w);
    return w.lngSF1Id;
}

} // namespace entries::stockadj
