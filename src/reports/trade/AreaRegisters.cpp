/*
 * Builds the report requests of the area-wise, salesman-wise and short area-wise registers and
 * drives the window that collects their choices. The window's controls are read into an
 * AreaChoice, which AreaRegister turns into template, title and row filters without touching a
 * control. The short register takes one step more: FillWorkTable copies the documents' areas into
 * TmpArea under a run key, and the request then filters on that key. Its rows must therefore be
 * written before Choice reads RunKey() for the print.
 */
#include "reports/trade/AreaRegisters.h"

#include "lib/AppState.h"
#include "lib/LeaveChecks.h"
#include "lib/LibDates.h"
#include "lib/RunKeys.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace trade {

namespace {

QString AL(const char* text)
{
    return QString::fromLatin1(text);
}

// The area a document's RemvTime names: its whole number, 0 for an empty text or one that is
// not a whole number.
double AreaOf(const QString& remvTime)
{
    const QString t = remvTime.trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // The plus sign needs its own test because toLongLong accepts one: " 12 " gives 12, while
    // "+12", "12.5" and an empty text give 0.
    return ok && !t.startsWith(QLatin1Char('+')) ? double(v) : 0;
}

} // namespace

QString AreaTemplate(AreaKind kind, int docId)
{
    // Comes before the switch because the document type outranks the kind here; AreaRegister
    // leaves out the run filter for the same two types.
    if (docId == 94 || docId == 95)
        return AL("rptPhPrtyWseDc.rpt");
    switch (kind) {
    case AreaKind::Salesman: return AL("RptPhSManWse.rpt");
    case AreaKind::AreaShort: return AL("RptPhAreaWseSort.rpt");
    case AreaKind::Area: break;
    }
    return AL("RptPhAreaWse.rpt");
}

QString AreaTitle(AreaKind kind, int docId, const Period& period)
{
    const QString word = docId == 210 && kind != AreaKind::Area ? AL("Sales Invoice") : TypeWord(docId);
    // The short register shares the "Area Wise " start, so its title can differ from the plain
    // area register's only in the word for 210.
    const QString start = kind == AreaKind::Salesman ? AL("Sales Man Wise ") : AL("Area Wise ");
    return start + word + AL(" Report - ") + PeriodText(period);
}

report::Request AreaRegister(const AreaChoice& c)
{
    report::Request rq = RegisterRequest(AreaTemplate(c.kind, c.docId), c.period, AreaTitle(c.kind, c.docId, c.period));
    rq.filter.Where(AL("DocId"), report::Op::Equal, c.docId);
    // Tests whether an id is present, not whether it is nonzero: an itemId of 0 still filters on
    // id 0 and does not widen the report to all.
    if (c.itemId)
        rq.filter.Where(c.kind == AreaKind::Salesman ? AL("SManId") : AL("AreaId"), report::Op::Equal, *c.itemId);
    // The short register's template reads the run's rows of TmpArea.
    if (c.kind == AreaKind::AreaShort && c.docId != 94 && c.docId != 95)
        rq.filter.Where(AL("TAreaId"), report::Op::Equal, qint64(c.runKey));
    return rq;
}

std::vector<NamedId> AreaItems(AreaKind kind)
{
    lib::AppState& s = App::state();
    // Any kind but Salesman reads the area master, so AreaShort gives the same list as Area. The
    // COALESCE turns an area without a name into an empty text.
    auto rs = kind == AreaKind::Salesman
                  ? s.cnMaster.OpenRecordset(AL("Select ActId, ActName from ActMst where NewId = ? and ActGrpId = 23 "
                                               "order by ActName"),
                                             {s.intNewId})
                  : s.cnMaster.OpenRecordset(AL("Select AreaId, COALESCE(AreaName, '') from AreaMst where NewId = ? "
                                               "order by AreaName"),
                                             {s.intNewId});
    std::vector<NamedId> out;
    for (; !rs.EOF_(); rs.MoveNext())
        out.push_back({std::int32_t(rs[0].toInt()), rs[1].toString()});
    return out;
}

std::int32_t FindAreaItem(AreaKind kind, const QString& name)
{
    lib::AppState& s = App::state();
    // The typed name is trimmed and upper-cased here and the column in the SQL, so " north " finds
    // "North".
    const QString key = name.trimmed().toUpper();
    auto rs = kind == AreaKind::Salesman
                  ? s.cnMaster.OpenRecordset(AL("Select ActId from ActMst where NewId = ? and ActGrpId = 23 and "
                                               "UPPER(TRIM(ActName)) = ?"),
                                             {s.intNewId, key})
                  : s.cnMaster.OpenRecordset(AL("Select AreaId from AreaMst where NewId = ? and UPPER(TRIM(AreaName)) = ?"),
                                             {s.intNewId, key});
    return rs.EOF_() ? 0 : std::int32_t(rs[0].toInt());
}

namespace {

// The documents of the type in the year with their area, under the run key.
void InsertAreaRows(db::Connection& dataWork, int docId, std::int64_t key)
{
    // Reads from the year file and writes through dataWork, so the inserts belong to the
    // transaction the caller holds there. The whole year's documents of the type are copied; the
    // chosen period plays no part here. A null RemvTime becomes an empty text and so area 0, which
    // means such a document still gets its row.
    lib::AppState& s = App::state();
    auto rs = s.cnYear.OpenRecordset(AL("Select SPId, COALESCE(RemvTime, '') from SP where NewId = ? and OldId = ? "
                                       "and DocId = ?"),
                                     {s.intNewId, s.intOldId, docId});
    for (; !rs.EOF_(); rs.MoveNext())
        dataWork.Execute(AL("Insert into TmpArea (TAreaId, SpId, TmpAreaID) values (?, ?, ?)"),
                         {qint64(key), rs[0].toInt(), AreaOf(rs[1].toString())});
}

} // namespace

std::int64_t WriteAreaRun(db::Connection& dataWork, int docId, std::int64_t oldKey)
{
    // The window's FillWorkTable uses the same insert routine, so both ways of starting a run
    // write the same rows.
    return lib::ReplaceWorkRun(dataWork, AL("TmpArea"), AL("TAreaId"), oldKey,
                               [&](std::int64_t key) { InsertAreaRows(dataWork, docId, key); });
}

namespace {

struct AreaWindowRow {
    const char* name;
    const char* caption;
    const char* frame;
};

const AreaWindowRow& RowOf(AreaKind kind)
{
    // Indexed by the enum's value, so the rows must stay in the order of AreaKind: Area 0,
    // Salesman 1, AreaShort 2.
    static const AreaWindowRow rows[] = {
        {"RptPhAreaWse", "Area wise Report", "Area"},
        {"RptPhSManWse", "Sales Man wise Report", "Sales Man"},
        {"RptPhAreaWseShort", "Area wise Report - Short", "Area"},
    };
    return rows[int(kind)];
}

} // namespace

AreaRegisterWindow::AreaRegisterWindow(AreaKind kind, QWidget* parent)
    : RegisterWindow(RowOf(kind).name, RowOf(kind).caption, AL("dd/MM/yyyy"), parent), kind_(kind)
{
    SetStartGeometry(2500, 1500, 6135, 4305);
    ScreenAndPrinterOnly();
    lblRpt->hide();
    auto* frame = new QGroupBox(AL(RowOf(kind).frame), this);
    frame->setObjectName(AL("fraSelected"));
    OptAll = new QRadioButton(AL("All"), frame);
    OptAll->setObjectName(AL("OptAll"));
    OptSelected = new QRadioButton(AL("Selected"), frame);
    OptSelected->setObjectName(AL("OptSelected"));
    CmbSelected = new QComboBox(frame);
    CmbSelected->setObjectName(AL("CmbSelected"));
    CmbSelected->setEditable(true);
    CmbSelected->setInsertPolicy(QComboBox::NoInsert);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(OptAll);
    row->addWidget(OptSelected);
    row->addWidget(new QLabel(AL("Selected"), frame));
    row->addWidget(CmbSelected, 1);
    Criteria()->addWidget(frame);
    for (const NamedId& item : AreaItems(kind == AreaKind::Salesman ? AreaKind::Salesman : AreaKind::Area))
        CmbSelected->addItem(item.name, qlonglong(item.id));
    // No entry is preselected, so choosing "Selected" still asks for a name.
    CmbSelected->setCurrentIndex(-1);
    // Set by hand because OptSelected starts unchecked and sends no toggled signal; from then on
    // its signal switches the box on and off.
    CmbSelected->setEnabled(false);
    OptAll->setChecked(true);
    connect(OptSelected, &QRadioButton::toggled, CmbSelected, &QWidget::setEnabled);
    lib::ValidateOnLeave(CmbSelected, [this] { return CmbSelected_Validate(); });
    // Names the table and key column of the run; AreaRegister filters on the same column, so the
    // two places must agree.
    if (kind == AreaKind::AreaShort)
        UseWorkTable("TmpArea", "TAreaId");
}

std::int32_t AreaRegisterWindow::ChosenId() const
{
    // The text decides, not the picked entry's stored id, so a typed name counts as well as a
    // chosen one. Each call with a name queries the master.
    const QString text = CmbSelected->currentText();
    if (text.trimmed().isEmpty())
        return 0;
    return FindAreaItem(kind_ == AreaKind::Salesman ? AreaKind::Salesman : AreaKind::Area, text);
}

bool AreaRegisterWindow::CmbSelected_Validate()
{
    // An empty box may be left; OwnChecks refuses it if "Selected" is still on.
    if (CmbSelected->currentText().trimmed().isEmpty() || ChosenId() != 0)
        return true;
    ValidationBox(kind_ == AreaKind::Salesman ? "SalesMan Name does not found" : "Area Name does not found");
    return false;
}

AreaChoice AreaRegisterWindow::Choice() const
{
    AreaChoice c;
    c.kind = kind_;
    c.docId = intDocId;
    c.period = ChosenPeriod();
    // Left unset under "All", which means no filter. An unknown name would give id 0, the case
    // OwnChecks refuses.
    if (OptSelected->isChecked())
        c.itemId = ChosenId();
    c.runKey = RunKey();
    return c;
}

bool AreaRegisterWindow::PeriodChecks()
{
    // Each date is checked by itself first, the cursor going to the first one that fails;
    // PeriodValid has the last word once both pass.
    if (!lib::IsValidDate(DTPFrDt->date())) {
        DTPFrDt->setFocus();
        return false;
    }
    if (!lib::IsValidDate(DTPToDt->date())) {
        DTPToDt->setFocus();
        return false;
    }
    return PeriodValid();
}

bool AreaRegisterWindow::OwnChecks()
{
    // Under "All" the name box is not looked at, so a leftover text there cannot block the print.
    if (!OptSelected->isChecked() || ChosenId() != 0)
        return true;
    ValidationBox(kind_ == AreaKind::Salesman ? "Please Select the Sales Man name." : "Please Select the Area name.");
    CmbSelected->setFocus();
    return false;
}

bool AreaRegisterWindow::FillWorkTable()
{
    if (kind_ != AreaKind::AreaShort)
        return true;
    const int docId = intDocId;
    // The rows have to carry the key ReplaceRun hands in, since the request picks this run's rows
    // by it.
    ReplaceRun([&](std::int64_t key) { InsertAreaRows(App::state().cnDataWork, docId, key); });
    return true;
}

report::Request AreaRegisterWindow::Register()
{
    return AreaRegister(Choice());
}

} // namespace trade
