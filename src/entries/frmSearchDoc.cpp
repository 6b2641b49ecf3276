/*
 * Lists the saved documents of one type under the current NewId and OldId and returns the id of
 * the one chosen. Pick runs the whole course: it builds the window, fills it, shows it modal and
 * reads lngSrchTrnId, which the constructor ties to the list and the buttons. intInd() is shared
 * by the whole program and must be set before Fill, because 3 or 4 makes it read orders from SPOrd
 * instead of documents from SP.
 */
#include "entries/frmSearchDoc.h"

#include "entries/DocSearchList.h"
#include "entries/EntryHandOver.h"
#include "entries/document/WindowSteps.h"
#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

namespace entries {

namespace {

// The party of a listed document: the godown of a transfer (183, 204), the customer of a
// cash document, else the account.
QString PartyOf(int docId, const db::Value& act1Id, const db::Value& cntId, const db::Value& gdnId)
{
    db::Connection& master = App::state().cnMaster;
    if (docId == 183 || docId == 204)
        return lib::GetScalarOrThrow(master, QStringLiteral("Select GdnName from GdnMst where GdnId = ?"), {gdnId}).toString();
    // Act1Id 1 marks a cash document: with CNTId 57 the name of account 57 is shown. With Act1Id
    // 40, CNTId is ignored and account 40 is looked up.
    const db::Value& account = act1Id.toInt() == 1 ? cntId : act1Id;
    return lib::GetScalarOrThrow(master, QStringLiteral("Select ActName from ActMst where ActId = ?"), {account}).toString();
}

} // namespace

// Returns a reference, so callers set the value by assigning to the call. It lasts until the next
// assignment, across windows.
int& frmSearchDoc::intInd()
{
    static int ind = 0;
    return ind;
}

frmSearchDoc::frmSearchDoc(int docId, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), intDocId(docId)
{
    setObjectName(QStringLiteral("frmSearchDoc"));
    // The Doc Id and Sort Date columns get width 0: they hold values for the code, not for the
    // user.
    lvwDoc = doclist::MakeList(this, 2500, 1500, 6930, 6060,
                               {QStringLiteral("Doc No"), QStringLiteral("Doc Date"), QStringLiteral("Doc Id"),
                                QStringLiteral("Party Name"), QStringLiteral("Sort Date")},
                               {1500, 1200, 0, 3000, 0}, ColDate, ColDateKey);
    doclist::MakeButtons(this, lvwDoc, cmdOk, cmdCancel);
    doclist::ConnectSingleChoice(this, lvwDoc, ColId, chosen_, lngSrchTrnId, cmdOk, cmdCancel);
}

void frmSearchDoc::Fill()
{
    // The old rows and the old choice go together, so a second Fill cannot leave chosen_ on a
    // document that is no longer listed.
    lvwDoc->clear();
    chosen_ = 0;
    const bool orders = intInd() == 3 || intInd() == 4;
    docwin::Step(QStringLiteral("Activating "), [&] {
        lib::AppState& s = App::state();
        auto rs = s.cnYear.OpenRecordset(
            orders ? QStringLiteral("Select * from SPOrd where DocId = ? and NewId = ? and OldId = ? order by SpOrdId")
                   : QStringLiteral("Select * from SP where DocId = ? and NewId = ? and OldId = ? order by SPId"),
            {intDocId, s.intNewId, s.intOldId});
        const QStringList names = rs.FieldNames();
        // A column the table lacks (an order header has no prefix or party) reads as empty.
        auto field = [&](const char* name) -> db::Value {
            return names.contains(QLatin1String(name), Qt::CaseInsensitive) ? rs[QString::fromLatin1(name)] : db::Value();
        };
        for (; !rs.EOF_(); rs.MoveNext()) {
            const std::int32_t id = std::int32_t(field(orders ? "SpOrdId" : "SPId").toInt());
            const QDate date = field("DocDate").toDate();
            auto* item = new QTreeWidgetItem(lvwDoc);
            item->setText(ColDocNo, field("DocPref").toString() + field("DocNo").toString());
            item->setText(ColDate, date.toString(QStringLiteral("dd/MMM/yyyy")));
            item->setText(ColId, QString::number(id));
            item->setText(ColParty, PartyOf(intDocId, field("Act1Id"), field("CNTId"), field("GdnId")));
            // Year first makes text order equal date order: 20230315 sorts before 20240102, while
            // as shown 15/Mar/2023 would sort after 02/Jan/2024.
            item->setText(ColDateKey, date.toString(QStringLiteral("yyyyMMdd")));
            // 0 means nothing chosen yet, so the first row sets the choice. The query sorts by id,
            // which makes that the lowest id.
            if (chosen_ == 0)
                chosen_ = id;
        }
    }, QStringLiteral("Information Message"));
    doclist::NoVoucher(lvwDoc, cmdOk);
}

void frmSearchDoc::SortBy(int column)
{
    doclist::SortBy(lvwDoc, column, ColDate, ColDateKey);
}

std::int32_t frmSearchDoc::Pick(int docId)
{
    frmSearchDoc w(docId);
    w.Fill();
    ui::ExecModal(w);
    return w.lngSrchTrnId;
}

} // namespace entries
