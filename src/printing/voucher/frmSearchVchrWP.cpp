/*
 * Fills a pick list with the saved vouchers of one kind and passes the chosen File1Id to that
 * kind's own window. The caller sets intDocId before showing the dialog, because showEvent runs
 * FillList and the query depends on it. The choice lives in lngPickedId_: FillList seeds it,
 * moving through the list updates it, and cmdOk_Click reads it once more from the selected line.
 * The receiving window is found by name through FormRegistry and gets the id as a property, so the
 * two windows share no type.
 */
#include "printing/voucher/frmSearchVchrWP.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "shell/frame/FormRegistry.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace printing {

namespace vchsearch {

// Column positions; the header labels and the string list built for each row in FillList must keep
// this order.
enum Col { ColNo, ColDate, ColId, ColSortDate };

// Covers more kinds than VoucherWindow does: 15, 16 and 64 to 66 have a message here but no window
// there. An unlisted kind gives "", which FillList takes as no message to show.
QString NoVoucherText(int docId)
{
    switch (docId) {
    // The older voucher kinds, whose list says so without "(WP)".
    case 15: return QStringLiteral("There is no Receipt Voucher.");
    case 16: return QStringLiteral("There is no Payment Voucher.");
    case 64: return QStringLiteral("There is no Journal Voucher.");
    case 65: return QStringLiteral("There is no Debit Note.");
    case 66: return QStringLiteral("There is no Credit Note.");
    case 62: return QStringLiteral("There is no Cash Deposited.");
    case 63: return QStringLiteral("There is no Cash Withdrawal.");
    case 67: return QStringLiteral("There is no Receipt Voucher (WP).");
    case 68: return QStringLiteral("There is no Payment Voucher (WP).");
    case 69: return QStringLiteral("There is no Journal Voucher (WP).");
    case 70: return QStringLiteral("There is no Debit Note (WP).");
    case 71: return QStringLiteral("There is no Credit Note (WP).");
    default: return QString();
    }
}

} // namespace vchsearch

using namespace vchsearch;

// cmdOk_Click looks the window up by this text, so each name must match the one its window is
// registered under.
QString frmSearchVchrWP::VoucherWindow(int docId)
{
    switch (docId) {
    case 62: return QStringLiteral("frmCashDep");
    case 63: return QStringLiteral("frmCashWi");
    case 67: return QStringLiteral("frmRecVchrWP");
    case 68: return QStringLiteral("frmPayVchrWP");
    case 69: return QStringLiteral("frmJVWP");
    case 70: return QStringLiteral("frmJVDbtWP");
    case 71: return QStringLiteral("frmJVCdtWP");
    default: return QString();
    }
}

frmSearchVchrWP::frmSearchVchrWP(QWidget* parent) : QDialog(parent ? parent : QApplication::activeWindow())
{
    setObjectName(QStringLiteral("frmSearchVchrWP"));
    setWindowTitle(QStringLiteral("Search for Voucher"));
    // Accept and reject then delete the dialog as well, so it must be created with new and its
    // pointer dropped once it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    lvwDoc = new QTreeWidget(this);
    lvwDoc->setObjectName(QStringLiteral("lvwDoc"));
    lvwDoc->setRootIsDecorated(false);
    lvwDoc->setHeaderLabels({QStringLiteral("Voucher No"), QStringLiteral("Voucher Date"), QStringLiteral("Vchr Id"),
                             QStringLiteral("Date")});
    lvwDoc->setColumnHidden(ColId, true);
    lvwDoc->setColumnHidden(ColSortDate, true);
    lvwDoc->setColumnWidth(ColNo, 180);
    lvwDoc->header()->setSectionsClickable(true);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwDoc);
    layout->addLayout(ui::ButtonRow({cmdOk, cmdCancel}));
    resize(360, 380);
    ui::SetCancelButton(this, cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, &frmSearchVchrWP::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvwDoc, &QTreeWidget::itemActivated, this, [this] { cmdOk_Click(); });
    // Clearing the list reports a null item; the guard keeps that from being read as a choice.
    connect(lvwDoc, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            lngPickedId_ = std::int32_t(item->text(ColId).toLongLong());
    });
    // The date column sorts by its hidden yyyy/MM/dd twin.
    connect(lvwDoc->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { lvwDoc->sortItems(section == ColDate ? ColSortDate : section, Qt::AscendingOrder); });
}

void frmSearchVchrWP::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FillList();
}

void frmSearchVchrWP::FillList()
{
    lib::AppState& s = App::state();
    lvwDoc->clear();
    // Zero stands for no voucher until a row is read, so an id from an earlier fill cannot linger.
    lngPickedId_ = 0;
    try {
        auto rs = s.cnYear.OpenRecordset(
            QStringLiteral("Select DocPref, DocNo, DocDate, File1Id from File1 where DocId = ? and NewId = ? and OldId = ? "
                           "and SttsId = ? order by DocPref, DocNo"),
            {QString::number(intDocId), s.intNewId, s.intOldId, s.strSttsId});
        QList<QTreeWidgetItem*> items;
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QDate date = rs[2].toDate();
            // The hidden yyyy/MM/dd text is there because dd/MMM/yyyy does not sort by time:
            // 02/Jan/2024 would come before 15/Dec/2023, while 2023/12/15 rightly comes before
            // 2024/01/02.
            auto* item = new QTreeWidgetItem(
                QStringList{rs[0].toString() + QStringLiteral("  ") + rs[1].toString(),
                            date.toString(QStringLiteral("dd/MMM/yyyy")), rs[3].toString(),
                            date.toString(QStringLiteral("yyyy/MM/dd"))});
            if (items.isEmpty())
                lngPickedId_ = std::int32_t(rs[3].toInt());   // the lowest prefix and number
            items << item;
        }
        if (items.isEmpty()) {
            const QString text = NoVoucherText(intDocId);
            if (!text.isEmpty())
                ui::MsgBox(text, ui::vbInformation, QStringLiteral("Search for Voucher"));
            // With no rows the list and Ok are both switched off, and the id stays 0.
            lvwDoc->setEnabled(false);
            cmdOk->setEnabled(false);
            return;
        }
        lvwDoc->setEnabled(true);
        cmdOk->setEnabled(true);
        // Adding and sorting can move the current item, and its handler overwrites lngPickedId_;
        // the first row's id is therefore put back afterwards.
        const std::int32_t first = lngPickedId_;
        lvwDoc->addTopLevelItems(items);
        lvwDoc->sortItems(ColNo, Qt::AscendingOrder);
        lngPickedId_ = first;
        lvwDoc->setFocus();
    } catch (const std::exception& e) {
        lib::ShowNamedInfoBox(QStringLiteral("Fill List "), lib::LibError::From(e));
    }
}

void frmSearchVchrWP::cmdOk_Click()
{
    // A direct call does not pass through the button, so its disabled state is checked here too.
    if (!cmdOk->isEnabled())
        return;
    // A current line that is not selected leaves the id as it was.
    if (QTreeWidgetItem* item = lvwDoc->currentItem(); item && item->isSelected())
        lngPickedId_ = std::int32_t(item->text(ColId).toLongLong());
    // setProperty goes by name: a window that does not declare lngFile1Id gains a dynamic property
    // and reports no error. When no window is found, the dialog still closes.
    if (QWidget* form = shell::FormRegistry::global().Instance(VoucherWindow(intDocId)))
        form->setProperty("lngFile1Id", int(lngPickedId_));
    accept();
}

} // namespace printing
