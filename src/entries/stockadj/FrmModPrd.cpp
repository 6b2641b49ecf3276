/*
 * Shows the batches in a list and applies a new number and expiry to the chosen one. The
 * constructor builds the controls, connects them and then fills the list; choosing a row copies
 * its batch into the two entry boxes, and the button passes the boxes to ModifyBatch. The items_
 * vector holds the data and the rows are a view of it, tied together by an index stored on each
 * row.
 */
#include "entries/stockadj/FrmModPrd.h"

#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace entries {

namespace {

// The values are column positions and must keep the order of the header labels and of the texts
// given to each row.
enum Col { kSrNo, kName, kBatch, kExpiry, kPrdId, kPrdEntId };

} // namespace

FrmModPrd::FrmModPrd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmModPrd"));
    setWindowTitle(QStringLiteral("Modify Product"));
    LVWPrd = new QTreeWidget(this);
    LVWPrd->setObjectName(QStringLiteral("LVWPrd"));
    LVWPrd->setHeaderLabels({QStringLiteral("SrNo"), QStringLiteral("Product Name"), QStringLiteral("Batch No"),
                             QStringLiteral("Expiry Date"), QStringLiteral("PrdId"), QStringLiteral("PrdEntId")});
    LVWPrd->setRootIsDecorated(false);
    LVWPrd->setSelectionMode(QAbstractItemView::SingleSelection);
    LVWPrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVWPrd->setColumnWidth(kSrNo, 47);
    LVWPrd->setColumnWidth(kName, 300);
    LVWPrd->setColumnWidth(kBatch, 80);
    LVWPrd->setColumnWidth(kExpiry, 80);
    LVWPrd->setColumnHidden(kPrdId, true);
    LVWPrd->setColumnHidden(kPrdEntId, true);
    LVWPrd->header()->setSectionsClickable(true);
    TxtBtchNo = new QLineEdit(this);
    TxtBtchNo->setObjectName(QStringLiteral("TxtBtchNo"));
    DTPExpDt = new QDateEdit(this);
    DTPExpDt->setObjectName(QStringLiteral("DTPExpDt"));
    DTPExpDt->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPExpDt->setDate(sys::Today());
    CmdModify = new QPushButton(QStringLiteral("&Modify"), this);
    CmdModify->setObjectName(QStringLiteral("CmdModify"));
    CmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    auto* batchLabel = new QLabel(QStringLiteral("Batch No"), this);
    batchLabel->setBuddy(TxtBtchNo);
    auto* expiryLabel = new QLabel(QStringLiteral("Expiry Date"), this);
    expiryLabel->setBuddy(DTPExpDt);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LVWPrd, 0, 0, 1, 4);
    grid->addWidget(batchLabel, 1, 0);
    grid->addWidget(TxtBtchNo, 1, 1);
    grid->addWidget(expiryLabel, 1, 2);
    grid->addWidget(DTPExpDt, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdModify);
    buttons->addWidget(CmdClose);
    grid->addLayout(buttons, 2, 0, 1, 4);
    resize(579, 480);

    connect(LVWPrd, &QTreeWidget::currentItemChanged, this, [this] { ChooseItem(); });
    // Sorting moves the rows but not items_, so a row's position says nothing about its entry once
    // a header has been clicked.
    connect(LVWPrd->header(), &QHeaderView::sectionClicked, this,
            [this](int col) { LVWPrd->sortItems(col, Qt::AscendingOrder); });
    connect(CmdModify, &QPushButton::clicked, this, [this] { CmdModify_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { close(); });
    LoadBatchList();
}

void FrmModPrd::LoadBatchList()
{
    // The qualified name picks the free function; the bare name would mean this method.
    items_ = entries::LoadBatchList();
    LVWPrd->clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const BatchItem& b = items_[i];
        auto* it = new QTreeWidgetItem(LVWPrd, {QString::number(b.srNo), b.prdName, b.batch, b.expiryText,
                                                QString::number(b.prdId), QString::number(b.prdEntId)});
        // The index into items_ travels with the row through any sort. Reordering items_ without
        // refilling the list would tie rows to the wrong batches.
        it->setData(kSrNo, Qt::UserRole, int(i));
    }
}

void FrmModPrd::ChooseItem()
{
    // There is no current row in an empty list or while the list is being cleared.
    const QTreeWidgetItem* it = LVWPrd->currentItem();
    if (!it)
        return;
    const BatchItem& b = items_[std::size_t(it->data(kSrNo, Qt::UserRole).toInt())];
    TxtBtchNo->setText(b.batch);
    // QDateEdit has no empty state, so a batch without an expiry leaves the date box as it stands.
    if (b.expiry.isValid())
        DTPExpDt->setDate(b.expiry);
}

void FrmModPrd::CmdModify_Click()
{
    QTreeWidgetItem* it = LVWPrd->currentItem();
    if (!it)
        return;
    // Taken by reference: ModifyBatch writes the new values into items_ itself, and the row texts
    // below are then refreshed from there. After a refusal the entry, the row and the boxes keep
    // what they had.
    BatchItem& b = items_[std::size_t(it->data(kSrNo, Qt::UserRole).toInt())];
    const auto r = ModifyBatch(b, TxtBtchNo->text(), DTPExpDt->date());
    if (!r) {
        lib::ShowRefusal(this, r.refusal());
        return;
    }
    it->setText(kBatch, b.batch);
    it->setText(kExpiry, b.expiryText);
    ui::MsgBox(QStringLiteral("Product entry modified."), ui::vbInformation, QStringLiteral("Message"));
    // The row stays current, so ChooseItem does not run again by itself. Another click on the
    // button finds an empty number and is refused until one is typed or another row is chosen.
    TxtBtchNo->clear();
}

} // namespace entries
