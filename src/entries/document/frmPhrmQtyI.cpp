/*
 * Shows the batches of a product and, by intDecide, either puts the user's choice on the caller's
 * lines or serves as a plain stock look-up. Set intDecide before Form_Load, which lays out the
 * window for it, then call showPhrmQty to fill listing_. The list, the cap on a typed quantity and
 * OK all work from listing_, and each list item keeps the index of its row there. In the look-up,
 * the first activation opens the product picker, and a pick leads back into showPhrmQty. OK and
 * Cancel set closing_ before the window closes, which turns reject() off.
 */
#include "entries/document/frmPhrmQtyI.h"

#include "lib/AppState.h"
#include "lib/DocIds.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "masters/FrmPrdSelect.h"
#include "platform/db/Value.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "settings/LocalCostSet.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace entries {

namespace {

const QString kQtyInfoTitle = QStringLiteral("Information Message");

// The label brings its own trailing space: "Loading " with error 5 and the text "No data" shows as
// "Loading 5 No data".
void QtyNamedBox(const QString& label, const lib::LibError& e)
{
    ui::MsgBox(label + QString::number(e.number) + QLatin1Char(' ') + e.description, ui::vbInformation, kQtyInfoTitle);
}

// Runs one step and turns a failure into a message box. The caller is not told of it and carries
// on, and whatever f changed before failing stays changed.
template <class F>
void QtyStep(const QString& label, F&& f)
{
    if (const auto err = lib::Attempt(std::forward<F>(f)))
        QtyNamedBox(label, *err);
}

int QtyPx(int twips)
{
    return ui::TwipsToPixels(twips);
}

// The columns of the list: caption, width in twips, right-aligned.
enum LvwCol { kColBatch, kColExpiry, kColQty, kColFreePct, kColPurRate, kColPrdEntId, kColPartyRate, kColMRP, kColRetail };

} // namespace

// Creates the widgets of both modes; DecideScreen later hides those the mode does not use.
// DesignLvw runs here on an empty listing_ to give the list its columns, and again at each fill.
frmPhrmQtyI::frmPhrmQtyI(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPhrmQtyI"));
    setWindowTitle(QStringLiteral("Quantity of Selected Product"));
    move(QtyPx(1500), QtyPx(2500));
    resize(QtyPx(9645), QtyPx(4710));

    auto label = [this](const char* name, const QString& text = QString()) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblPrdName = label("lblPrdName");
    LblUnit = label("LblUnit");
    lblLocation = label("lblLocation");
    lblQty = label("lblQty", QStringLiteral("Quantity"));
    for (QLabel* l : {lblPrdName, LblUnit, lblLocation}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    txtPrd = new QLineEdit(this);
    txtPrd->setObjectName(QStringLiteral("txtPrd"));
    txtPrd->setMinimumWidth(QtyPx(3600));
    TxtQty = new QLineEdit(this);
    TxtQty->setObjectName(QStringLiteral("TxtQty"));
    TxtQty->setAlignment(Qt::AlignRight);
    cmdOk = ui::NamedButton(this, "cmdOk", "&Ok");
    cmdCancel = ui::NamedButton(this, "cmdCancel", "&Cancel");
    lvwClrQty = new QTreeWidget(this);
    lvwClrQty->setObjectName(QStringLiteral("lvwClrQty"));
    lvwClrQty->setRootIsDecorated(false);
    lvwClrQty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwClrQty->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwClrQty->setAllColumnsShowFocus(true);
    lvwClrQty->setUniformRowHeights(true);

    auto* top = new QHBoxLayout;
    top->addWidget(lblPrdName, 3);
    top->addWidget(txtPrd, 3);
    top->addWidget(LblUnit, 1);
    top->addWidget(new QLabel(QStringLiteral("Location"), this));
    top->addWidget(lblLocation, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblQty);
    bottom->addWidget(TxtQty);
    bottom->addStretch();
    bottom->addWidget(cmdOk);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lvwClrQty, 1);
    layout->addLayout(bottom);

    // The filters see the keys of both boxes before the boxes do, so eventFilter can swallow a key
    // or act on it.
    TxtQty->installEventFilter(this);
    txtPrd->installEventFilter(this);
    connect(TxtQty, &QLineEdit::textChanged, this, [this] { QtyChanged(); });
    connect(cmdOk, &QPushButton::clicked, this, &frmPhrmQtyI::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPhrmQtyI::cmdCancel_Click);
    DesignLvw();
}

frmPhrmQtyI::~frmPhrmQtyI() = default;

void frmPhrmQtyI::Form_Load()
{
    QtyStep(QStringLiteral("Loading "), [&] { DecideScreen(); });
}

void frmPhrmQtyI::DecideScreen()
{
    const bool quickStock = intDecide == 1;
    lblPrdName->setHidden(quickStock);
    TxtQty->setHidden(quickStock);
    lblQty->setHidden(quickStock);
    txtPrd->setHidden(!quickStock);
    LblUnit->setMinimumWidth(QtyPx(quickStock ? 4935 : 2055));
    // Enter in a Qt dialog presses the default button. Quick Stock takes that role from OK, where
    // it would close the look-up.
    cmdOk->setDefault(!quickStock);
    cmdOk->setAutoDefault(!quickStock);
    if (quickStock) {
        // The godown must be known before a product is picked, since ShowProduct passes it to the
        // batch query. Clearing blnQSShown lets the next activation open the picker.
        SetCostGdn();
        blnQSShown = false;
    }
}

// Finds the godown by this computer's name. A computer without a settings row gets godown 1; if
// the look-up fails, lngQSGdnId keeps its earlier value, which is 1 at the start.
void frmPhrmQtyI::SetCostGdn()
{
    QtyStep(QStringLiteral("SetCostGdn "), [&] {
        lib::AppState& s = App::state();
        const auto row = settings::FindLclCostSet(s.cnSetting, s.intNewId, sys::ComputerName());
        lngQSGdnId = row ? std::int16_t(row->gdnId) : std::int16_t(1);
    });
}

// Empties the list and sets up its columns. The order here must match LvwCol, because FillList
// writes by those positions. The party rate's caption and visibility come from listing_, so
// listing_ has to be current before this runs.
void frmPhrmQtyI::DesignLvw()
{
    lvwClrQty->clear();
    const std::pair<QString, int> cols[] = {
        {QStringLiteral("Batch No"), 1600},   {QStringLiteral("Expiry Date"), 1600},
        {QStringLiteral("Quantity"), 1400},   {QStringLiteral("Free Qty %"), 1400},
        {QStringLiteral("Pur. Rate"), 1400},  {QStringLiteral("PrdEntId"), 0},
        {listing_.partyRateCaption, listing_.partyRateShown ? 1400 : 0},
        {QStringLiteral("MRP"), 1400},        {QStringLiteral("Retail Rate"), 0},
    };
    lvwClrQty->setColumnCount(int(std::size(cols)));
    QStringList captions;
    for (const auto& c : cols)
        captions << c.first;
    lvwClrQty->setHeaderLabels(captions);
    for (int i = 0; i < int(std::size(cols)); ++i) {
        // Width 0 means hidden. The call is made for shown columns too, so a party rate hidden for
        // one product comes back for the next.
        lvwClrQty->setColumnHidden(i, cols[i].second == 0);
        if (cols[i].second > 0)
            lvwClrQty->setColumnWidth(i, QtyPx(cols[i].second));
    }
}

void frmPhrmQtyI::showPhrmQty(std::int32_t lngPrdId, const QDate& DTPDate, std::int32_t lngSpId, std::int16_t QN_NewId,
                              std::int16_t QN_OldId, std::int16_t QNGdnId, std::int16_t QNLocId, std::int16_t QNUnitId,
                              std::int32_t lActId)
{
    BatchQuery q{lngPrdId, DTPDate, lngSpId, QN_NewId, QN_OldId, QNGdnId, QNLocId, QNUnitId, lActId};
    // A stock look-up has no document, so Lines is ignored there even when set, and the query
    // keeps its default docDate.
    const BatchLines* lines = intDecide != 1 ? Lines : nullptr;
    if (lines)
        q.docDate = lines->DocDate();
    LineErrors errors;
    listing_ = ListBatches(q, errors, lines);
    // Each problem gets its own box, and the rows that ListBatches did return are still listed
    // below.
    for (const lib::LibError& e : errors)
        lib::ShowCodedInfoBox(QStringLiteral("(Showing Qty) "), e);
    lblPrdName->setText(listing_.prdName);
    LblUnit->setText(listing_.unitName);
    ui::SetTag(LblUnit, QString::number(listing_.unitId));
    lblLocation->setText(listing_.location);
    FillList();
}

// Rebuilds the list from listing_. Call it after each change of listing_, or the indexes kept in
// the items would point at the wrong rows.
void frmPhrmQtyI::FillList()
{
    DesignLvw();
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    for (size_t i = 0; i < listing_.rows.size(); ++i) {
        const BatchRow& r = listing_.rows[i];
        auto* item = new QTreeWidgetItem(lvwClrQty);
        item->setText(kColBatch, r.batch);
        item->setText(kColExpiry, r.expiryText);
        item->setText(kColQty, lib::NumText(r.balance));
        item->setText(kColFreePct, r.FreePct());
        item->setText(kColPurRate, r.PurRate());
        item->setText(kColPrdEntId, QString::number(r.prdEntId));
        item->setText(kColPartyRate, lib::FmtAmt(r.partyRate, 2));
        item->setText(kColMRP, lib::FmtAmt(r.mrp, 2));
        item->setText(kColRetail, r.RetailRate());
        for (int c : {kColQty, kColFreePct, kColPurRate, kColPartyRate, kColMRP, kColRetail})
            item->setTextAlignment(c, right);
        // cmdOk_Click reads this index back to find the BatchRow, so it needs no parsing of the
        // formatted texts.
        item->setData(0, Qt::UserRole, int(i));
    }
    const bool any = !listing_.rows.empty();
    // Without rows both the list and OK are disabled. Otherwise the first batch is made current,
    // so OK has a row to work on without a click.
    lvwClrQty->setEnabled(any);
    cmdOk->setEnabled(any);
    if (any)
        lvwClrQty->setCurrentItem(lvwClrQty->topLevelItem(0));
}

// Shows the messages first, then closes only if the outcome says so. After a refusal that leaves
// close false, the user can choose again in the same window.
void frmPhrmQtyI::Finish(const ChoiceOutcome& outcome)
{
    for (const lib::Refusal& box : outcome.boxes)
        ui::MsgBox(box.text, box.icon, box.title);
    if (outcome.close) {
        closing_ = true;
        accept();
    }
}

// In Quick Stock this just closes. Otherwise the choice is worked out inside Attempt and carried
// out by Finish; with no Lines set, nothing happens.
void frmPhrmQtyI::cmdOk_Click()
{
    if (intDecide == 1) {
        closing_ = true;
        accept();
        return;
    }
    BatchLines* lines = Lines;
    if (!lines)
        return;
    ChoiceOutcome outcome;
    const auto err = lib::Attempt([&] {
        // A typed quantity above 0 is spread over the batches and the selected row is not
        // consulted: typing 12 asks BatchWseRowSplit for 12. With nothing above 0, or on a challan
        // whatever is typed, the selected batch is used.
        if (intDocId != lib::doc::kChallan && db::Val(TxtQty->text()) > 0) {
            outcome = BatchWseRowSplit(listing_, db::Val(TxtQty->text()), *lines);
            // This return leaves only the lambda; Finish still runs afterwards with the outcome
            // set here.
            return;
        }
        const QTreeWidgetItem* item = lvwClrQty->currentItem();
        if (!item) {
            // With no current row there is nothing to take, so the window stays open.
            outcome.close = false;
            return;
        }
        const size_t index = size_t(item->data(0, Qt::UserRole).toInt());
        // Guards the access to rows. A negative stored value would become a huge size_t and fail
        // this test as well.
        if (index < listing_.rows.size())
            outcome = ChooseBatch(listing_, listing_.rows[index], *lines, intDocId);
    });
    // After an error the window stays open, because Finish is not reached.
    if (err) {
        ui::MsgBox(QStringLiteral("(loading values from batch) ") + err->description + QLatin1Char(' ') +
                       QString::number(err->number),
                   ui::vbInformation, QStringLiteral("Information message"));
        return;
    }
    Finish(outcome);
}

void frmPhrmQtyI::cmdCancel_Click()
{
    // Quick Stock has no caller's line to drop.
    if (intDecide != 1)
        if (BatchLines* lines = Lines)
            lines->Drop(false);
    closing_ = true;
    // The base version is named outright, because this class's own reject() does nothing once
    // closing_ is set.
    QDialog::reject();
}

// Sends every other way of closing through cmdCancel_Click, so the caller's line is dropped there
// too. closing_ is not reset afterwards, so each showing needs a new object.
void frmPhrmQtyI::reject()
{
    // Escape or the window's close box: as Cancel.
    if (!closing_)
        cmdCancel_Click();
}

// Runs at each change of the quantity box and holds the number against what the listed batches
// allow. In Quick Stock the box is hidden and nothing is checked.
void frmPhrmQtyI::QtyChanged()
{
    if (settingQty_ || intDecide == 1)
        return;
    double typed = db::Val(TxtQty->text());
    // When CapQty returns a message, the box is rewritten from typed as CapQty leaves it.
    if (const std::optional<lib::Refusal> box = CapQty(listing_, typed)) {
        ui::MsgBox(box->text, box->icon, box->title);
        // setText emits textChanged at once, which would call this method again from within
        // itself. The flag makes that inner call return.
        settingQty_ = true;
        TxtQty->setText(lib::NumText(typed));
        settingQty_ = false;
    }
}

// Lets the user pick a product and lists its batches at today's date. The text already typed and
// the key that opened the picker are both passed on to it. The whole run is one QtyStep, so a
// database error ends in a message box.
void frmPhrmQtyI::ShowProduct(int keyAscii)
{
    QtyStep(QStringLiteral("(Show Product) "), [&] {
        lib::AppState& s = App::state();
        const QString typed = txtPrd->text();
        // The box is emptied before the picker opens. If no product is picked it stays empty,
        // while the batches listed before remain.
        txtPrd->clear();
        const masters::PickedName picked = masters::PickProduct(this, nullptr, keyAscii, typed);
        if (picked.id <= 0)
            return;
        auto rs = s.cnMaster.OpenRecordset(
            QStringLiteral("Select PrdName, PrdUnit1Id from PrdMst where PrdId = ? And NewId = ?"), {picked.id, s.intNewId});
        if (rs.EOF_())
            return;
        txtPrd->setText(rs[0].toString());
        ui::SetTag(txtPrd, QString::number(picked.id));
        const auto unit = std::int16_t(rs[1].toInt());
        // The look-up stands for no saved document and no party, hence 0 for both lngSpId and
        // lActId.
        showPhrmQty(picked.id, sys::Today(), 0, s.intNewId, s.intOldId, lngQSGdnId, s.intLocId, unit, 0);
    });
}

bool frmPhrmQtyI::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && intDecide == 1 && !blnQSShown) {
        // Set before the picker opens: when the picker closes, this window is activated again, and
        // without the flag the picker would open once more.
        blnQSShown = true;
        // The zero timer lets the activation event finish first, so the modal picker does not run
        // inside it.
        QTimer::singleShot(0, this, [this] { ShowProduct(); });
    }
    return QDialog::event(e);
}

// Returning true swallows a key, returning false lets it go on to the box. Events other than key
// presses pass through untouched.
bool frmPhrmQtyI::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    if (watched == TxtQty) {
        // Right and Down both move the focus to the batch list, so Right does not move the text
        // cursor in this box.
        if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) {
            lvwClrQty->setFocus();
            return true;
        }
        // Digits, the point, Backspace and Enter; Escape goes on to the window (its Cancel).
        const int ascii = ui::KeyAsciiOf(key);
        // Anything outside these codes is swallowed, so a letter such as A (65) does not reach the
        // box.
        if (ascii == 0 || ascii == 13 || ascii == 8 || ascii == 27 || (ascii >= 46 && ascii <= 57))
            return false;
        return true;
    }
    if (watched == txtPrd) {
        const int ascii = ui::KeyAsciiOf(key);
        if (!ui::OpensPicker(ascii))
            return false;   // Escape leaves the window, Tab the box
        // The key goes to the picker and is then swallowed; otherwise its character would also
        // land in the box.
        ShowProduct(ascii);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace entries
