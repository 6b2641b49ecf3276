/*
 * Asks for a period, two godowns and a product, then lists the matching stock transfers in a
 * second window that can be printed. Ok checks the dialog's controls and opens a new list window
 * holding a pointer to the dialog; on loading, that window takes the filter from the dialog and
 * fills its rows through TransferReport. Names typed in the lists become ids kept in the lists'
 * tags, and an id of 0 means no restriction. Database and print work runs through RptStep, so a
 * failure there is shown in a box and control comes back.
 */
#include "printing/transfer/RptGdnTransfer.h"

#include "lib/AppState.h"
#include "lib/LibDates.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "platform/db/Value.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "platform/ui/TwipsPlace.h"
#include "printing/text/mdlQNWLvwPrnt.h"
#include "shell/EntryBoxes.h"
#include "shell/frame/FormRegistry.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace printing {

namespace {

const QString kRptInfoTitle = QStringLiteral("Information Message");

// A step of either window: a failure shows "<label><number> <description>" and the window goes on.
template <class F>
void RptStep(const QString& label, F&& f)
{
    // What f did before a failure stays done and the rest of f is skipped. Results leave f through
    // captured variables, so callers give these a usable value beforehand. The label must end in
    // its own blank because the number follows it directly: "(Printing) " and 13 give "(Printing)
    // 13 ...".
    if (const auto err = lib::Attempt(std::forward<F>(f)))
        ui::MsgBox(label + QString::number(err->number) + QLatin1Char(' ') + err->description, ui::vbInformation,
                   kRptInfoTitle);
}

// Reads back the id that ListLeft wrote into the tag as decimal text: "42" gives 42.
std::int32_t RptTagId(const QWidget* w)
{
    return std::int32_t(db::Val(ui::Tag(w)));
}

} // namespace

// --- the filter dialog ---------------------------------------------------------------------------

RptGdnTransfer::RptGdnTransfer(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("RptGdnTransfer"));
    ui::ResizeTwips(this, 8340, 4935);
    auto* dates = ui::PlaceAt(new QGroupBox(QStringLiteral("Date Range"), this), "fraDate", 120, 120, 8000, 900);
    (void)dates;
    ui::PlaceAt(new QLabel(QStringLiteral("From Date :"), this), "lblFrDt", 240, 480, 1000, 285);
    dtpFrDt = ui::PlaceAt(new QDateEdit(this), "dtpFrDt", 1300, 450, 1600, 315);
    ui::PlaceAt(new QLabel(QStringLiteral("To Date :"), this), "lblToDt", 4200, 480, 1000, 285);
    dtpToDt = ui::PlaceAt(new QDateEdit(this), "dtpToDt", 5200, 450, 1600, 315);
    for (QDateEdit* d : {dtpFrDt, dtpToDt})
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Builds one "All"/"Selected" block and stores its controls in the members passed by
    // reference. The controls are placed from the block's upper edge: with top 1080 the radio
    // buttons stand at 1410 and the list at 1380.
    auto frame = [&](const char* name, const char* caption, int top, QRadioButton*& all, QRadioButton*& sel,
                     QComboBox*& list, const char* allName, const char* selName, const char* listName) {
        ui::PlaceAt(new QGroupBox(QString::fromLatin1(caption), this), name, 120, top, 8000, 780);
        all = ui::PlaceAt(new QRadioButton(QStringLiteral("All"), this), allName, 240, top + 330, 900, 285);
        sel = ui::PlaceAt(new QRadioButton(QStringLiteral("Selected"), this), selName, 1200, top + 330, 1200, 285);
        list = ui::PlaceAt(new QComboBox(this), listName, 2500, top + 300, 5400, 315);
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        // A godown's name may hold an apostrophe; a product's never does.
        if (QLatin1String(listName) == QLatin1String("cmbPrd"))
            shell::RefuseApostrophe(list);
        // The radio buttons of all three blocks have the dialog as parent, and Qt would treat them
        // as one exclusive set. A group for each block keeps the three choices independent.
        auto* group = new QButtonGroup(this);
        group->addButton(all);
        group->addButton(sel);
        all->setChecked(true);
        // Connected after "All" is checked, so that first check leaves the list enabled until
        // Form_Load disables it. Later, choosing "Selected" unchecks "All" through the group, and
        // this signal then enables the list.
        connect(all, &QRadioButton::toggled, list, [list](bool on) { list->setEnabled(!on); });
    };
    frame("fraFrGdn", "From Godown", 1080, OptAll, optSel, cmbFrGdn, "OptAll", "optSel", "cmbFrGdn");
    frame("fraToGdn", "To Godown", 1920, OptToAll, OptToSel, CmbToGdn, "OptToAll", "OptToSel", "CmbToGdn");
    frame("fraPrd", "Product", 2760, OptPrdAll, OptPrdSel, cmbPrd, "OptPrdAll", "OptPrdSel", "cmbPrd");
    cmdOk = ui::PlaceAt(new QPushButton(QStringLiteral("&Ok"), this), "cmdOk", 5400, 3720, 1215, 405);
    cmdClose = ui::PlaceAt(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose", 6720, 3720, 1215, 405);
    SetCancelButton(cmdClose);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    // ListLeft writes the tags that Filter falls back on when the text of a list is not its chosen
    // item, so a typed name gets its id through these three hooks.
    shell::ValidateOnLeave(cmbFrGdn, [this] { return ListLeft(cmbFrGdn, false); });
    shell::ValidateOnLeave(CmbToGdn, [this] { return ListLeft(CmbToGdn, false); });
    shell::ValidateOnLeave(cmbPrd, [this] { return ListLeft(cmbPrd, true); });
}

void RptGdnTransfer::Form_Load()
{
    // A second call would put the dates back to their defaults and fill the lists again over the
    // user's choices. The flag is set before the work, so a load that failed is not repeated
    // either.
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QStringLiteral("Inter Godown Transfer Report"));
    MoveFrame(1500, 1000);
    // The defaults and the lists are separate steps, so a failure in the first still lets the
    // lists be filled.
    RptStep(QStringLiteral("(SetDefault) "), [&] {
        const lib::AppState& s = App::state();
        for (QComboBox* list : {cmbFrGdn, CmbToGdn, cmbPrd})
            list->setEnabled(false);
        dtpFrDt->setDate(s.dtYrFrDt);
        dtpToDt->setDate(lib::GoToDate(sys::Today()));
    });
    RptStep(QStringLiteral("(To Godown Validating) "), [&] {
        lib::AppState& s = App::state();
        // Each query gives the id first and the name second; Filter later reads the id from the
        // item's data. The three lists share one step, so a failure at one leaves those after it
        // unfilled.
        const auto fill = [&](QComboBox* box, const QString& sql) { lib::FillIdItems(box, s.cnMaster, sql, {s.intNewId}); };
        for (QComboBox* box : {cmbFrGdn, CmbToGdn})
            fill(box, QStringLiteral("Select GdnId, GdnName from GdnMst where NewId = ? Order by GdnName"));
        fill(cmbPrd, QStringLiteral("Select PrdId, PrdName from PrdMst where NewId = ? Order by PrdName"));
    });
}

// Looks the typed name up in the master and keeps its id in the list's tag. Outer blanks and case
// do not count on either side: " main store" finds "Main Store". False means the name was not
// accepted, and the focus is then back on the list.
bool RptGdnTransfer::ListLeft(QComboBox* box, bool product)
{
    const QString text = box->currentText().trimmed();
    // An emptied list may be left, and its tag is cleared so that no earlier id stays behind.
    // Whether a name is required is decided in ValidForm, for a block set to "Selected".
    if (text.isEmpty()) {
        ui::SetTag(box, QString());
        return true;
    }
    // Stays 0 when the lookup fails. The user then sees the box of the failure followed by the
    // "not found" box, and the tag holds "0", which counts as no choice.
    std::int32_t id = 0;
    RptStep(product ? QStringLiteral("(Product Validating) ") : QStringLiteral("(From Godown Validating) "), [&] {
        lib::AppState& s = App::state();
        const QString sql = product ? QStringLiteral("Select PrdId from PrdMst where NewId = ? And upper(trim(PrdName)) = ?")
                                    : QStringLiteral("Select GdnId from GdnMst where NewId = ? And upper(trim(GdnName)) = ?");
        id = std::int32_t(lib::GetScalarOrThrow(s.cnMaster, sql, {s.intNewId, text.toUpper()}).toInt());
    });
    ui::SetTag(box, QString::number(id));
    if (id > 0)
        return true;
    ui::MsgBox(product ? QStringLiteral("Product name not found in the master.")
                       : QStringLiteral("Godown name not found in the master."),
               ui::vbInformation, QStringLiteral("Validation Message"));
    box->setFocus();
    return false;
}

// A block set to "All" gives id 0 whatever its list holds. The names are copied in either case,
// since the heading uses a name only when its id is above 0.
GdnTransferFilter RptGdnTransfer::Filter() const
{
    // A list chosen without leaving it counts by its chosen item.
    auto id = [](const QComboBox* box) {
        // The texts are compared because an editable list can keep the index of an item chosen
        // earlier while something else has been typed over it. In that case the tag decides.
        const int i = box->currentIndex();
        if (i >= 0 && box->itemText(i) == box->currentText())
            return std::int32_t(box->itemData(i).toInt());
        return RptTagId(box);
    };
    GdnTransferFilter f;
    f.fromDate = dtpFrDt->date();
    f.toDate = dtpToDt->date();
    f.fromGdnId = optSel->isChecked() ? id(cmbFrGdn) : 0;
    f.toGdnId = OptToSel->isChecked() ? id(CmbToGdn) : 0;
    f.prdId = OptPrdSel->isChecked() ? id(cmbPrd) : 0;
    f.fromGdnName = cmbFrGdn->currentText();
    f.toGdnName = CmbToGdn->currentText();
    return f;
}

bool RptGdnTransfer::ValidForm()
{
    const GdnTransferFilter f = Filter();
    auto refuse = [](const char* text, QComboBox* focus) {
        ui::MsgBox(QString::fromLatin1(text), ui::vbInformation, kRptInfoTitle);
        focus->setFocus();
        return false;
    };
    if (optSel->isChecked() && f.fromGdnId <= 0)
        return refuse("Please select From Godown", cmbFrGdn);
    if (OptToSel->isChecked() && f.toGdnId <= 0)
        return refuse("Please select To Godown", CmbToGdn);
    if (OptPrdSel->isChecked() && f.prdId <= 0)
        return refuse("Please select Product Name", cmbPrd);
    // Both ids are above 0 here, as the checks before have passed. The test needs "Selected" on
    // both sides: with "All" on both, the ids are 0 and equal, and the filter is still accepted.
    if (optSel->isChecked() && OptToSel->isChecked() && f.fromGdnId == f.toGdnId)
        return refuse("From Godown and To Godown cannot be same.", cmbFrGdn);
    return true;
}

QWidget* RptGdnTransfer::cmdOk_Click()
{
    if (!ValidForm())
        return nullptr;
    // The list window gets the dialog itself and not a copy of the filter, so rptFrm must be set
    // before its Form_Load runs and the dialog must still exist then. The pointer goes as QObject*
    // to match the type of the property.
    return shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("LvwGdnTransfer"), shell::OpenMode::New)
                                                  .member("rptFrm", QVariant::fromValue<QObject*>(this)));
}

// --- the list window ------------------------------------------------------------------------------

LvwGdnTransfer::LvwGdnTransfer(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("LvwGdnTransfer"));
    ui::ResizeTwips(this, 11880, 7200);
    lblHdng = ui::PlaceAt(new QLabel(this), "lblHdng", 120, 60, 11500, 285);
    lblHead2 = ui::PlaceAt(new QLabel(this), "lblHead2", 120, 360, 11500, 285);
    QFont bold = lblHdng->font();
    bold.setBold(true);
    lblHdng->setFont(bold);
    lblHead2->setFont(bold);
    lvwGdn = ui::PlaceAt(new QTreeWidget(this), "lvwGdn", 120, 720, 11600, 5300);
    lvwGdn->setRootIsDecorated(false);
    lvwGdn->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwGdn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Caption, width and alignment at index i belong to cell i of each row, because the row
    // builder follows the same column table.
    const std::vector<GdnTransferColumn>& cols = GdnTransferColumns();
    lvwGdn->setColumnCount(int(cols.size()));
    QStringList captions;
    for (const GdnTransferColumn& c : cols)
        captions << QString::fromLatin1(c.caption);
    lvwGdn->setHeaderLabels(captions);
    for (int i = 0; i < int(cols.size()); ++i) {
        // Qt takes the width in pixels, and 15 twips make one pixel at 96 to the inch (1440 / 96):
        // the 3000 of the product name become 200.
        lvwGdn->setColumnWidth(i, cols[size_t(i)].twips / 15);
        lvwGdn->headerItem()->setTextAlignment(i, cols[size_t(i)].right ? Qt::AlignRight : Qt::AlignLeft);
    }
    ui::PlaceAt(new QGroupBox(QStringLiteral("Print"), this), "fraPrint", 120, 6120, 4200, 600);
    OptDest = ui::PlaceAt(new QRadioButton(QStringLiteral("Dot Matrix Printer"), this), "OptDest", 240, 6360, 1900, 285);
    OptLaser = ui::PlaceAt(new QRadioButton(QStringLiteral("Laser Printer"), this), "OptLaser", 2200, 6360, 1900, 285);
    auto* group = new QButtonGroup(this);
    group->addButton(OptDest);
    group->addButton(OptLaser);
    OptDest->setChecked(true);
    cmdPrint = ui::PlaceAt(new QPushButton(QStringLiteral("&Print"), this), "cmdPrint", 8800, 6240, 1215, 405);
    cmdClose = ui::PlaceAt(new QPushButton(QStringLiteral("C&lose"), this), "cmdClose", 10100, 6240, 1215, 405);
    SetCancelButton(cmdClose);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

void LvwGdnTransfer::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    SetCaption(QStringLiteral("Stock Movement"));
    MoveFrame(10, 1000);
    // When rptFrm holds no filter dialog the cast gives null, and the window opens with an empty
    // list and no heading lines.
    if (auto* dialog = qobject_cast<RptGdnTransfer*>(rptFrm))
        Build(dialog->Filter());
}

void LvwGdnTransfer::Build(const GdnTransferFilter& filter)
{
    // Removes the rows but keeps the columns and captions set in the constructor.
    lvwGdn->clear();
    lblHdng->setText(GdnTransferHeading(filter));
    lblHead2->setText(GdnTransferPeriod(filter));
    // The tag carries both heading lines, each followed by "~".
    ui::SetTag(lvwGdn, lblHdng->text() + QLatin1Char('~') + lblHead2->text() + QLatin1Char('~'));
    std::vector<GdnTransferRow> rows;
    // The rows are assigned only after the whole report has been built, so a failure halfway
    // leaves the list empty under its headings and not partly filled.
    RptStep(QStringLiteral("(Populating list) "), [&] { rows = BuildGdnTransferRows(filter); });
    const std::vector<GdnTransferColumn>& cols = GdnTransferColumns();
    for (const GdnTransferRow& r : rows) {
        // Naming the list as parent appends the item at its end and makes the list its owner, so
        // the rows keep the order of the report.
        auto* item = new QTreeWidgetItem(lvwGdn, r.cells);
        for (int i = 0; i < int(cols.size()); ++i)
            item->setTextAlignment(i, cols[size_t(i)].right ? (Qt::AlignRight | Qt::AlignVCenter)
                                                            : (Qt::AlignLeft | Qt::AlignVCenter));
        // Headings and totals are set in bold blue across all columns; the transfer lines and the
        // blank separators keep the plain look.
        const bool marked = r.kind == GdnTransferRow::Kind::Heading || r.kind == GdnTransferRow::Kind::GroupTotal ||
                            r.kind == GdnTransferRow::Kind::GrandTotal;
        if (!marked)
            continue;
        QFont bold = item->font(0);
        bold.setBold(true);
        for (int i = 0; i < int(cols.size()); ++i) {
            item->setFont(i, bold);
            item->setForeground(i, QBrush(Qt::blue));
        }
    }
}

void LvwGdnTransfer::cmdPrint_Click()
{
    RptStep(QStringLiteral("(Printing) "), [&] {
        // Written again from the labels before the print call, so the tag agrees with what the
        // window shows at that moment.
        ui::SetTag(lvwGdn, lblHdng->text() + QLatin1Char('~') + lblHead2->text() + QLatin1Char('~'));
        PrintLvw(lvwGdn, OptDest->isChecked() ? kLvwText : kLvwGraphics, 0);
    });
}

} // namespace printing
