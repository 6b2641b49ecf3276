/*
 * Turns a document type into a class such as sales, challan or purchase return, and from class,
 * layout and tax position picks the template, title and row filter of the register. One window
 * class serves two families: Classes follows that path, while Type150 takes a fixed template for
 * each layout. Form_Load reads the tax position from the settings and Choice passes it on, so the
 * general and party-wise sales registers depend on it having run. A type without a template yields
 * no request; OwnChecks reports that, and Register relies on the check having passed.
 */
#include "reports/trade/ClassRegisters.h"

#include "lib/AppState.h"
#include "lib/DocIdLists.h"
#include "lib/LeaveChecks.h"
#include "lib/LibDates.h"
#include "lib/LibFun01.h"
#include "lib/YearPickers.h"
#include "platform/sys/Clock.h"
#include "platform/ui/MsgBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include <array>

namespace trade {

namespace {

QString CL(const char* text)
{
    return QString::fromLatin1(text);
}

// One class with its document types. A type stands in one row at most, so the order of the rows
// does not matter.
struct ClassRow {
    DocClass docClass;
    std::initializer_list<int> types;
};

// The lists of each class; the general register also counts 146 and 148 as sales, and the
// date-wise register leaves 11 and 12 out of the returns.
DocClass ClassOf(int docId, bool generalSales, bool dateWiseReturns)
{
    static const ClassRow rows[] = {
        {DocClass::Grn, {3, 9, 78, 88, 94}},
        {DocClass::Challan, {4, 10, 79, 89, 95}},
        {DocClass::Sales, {5, 7, 14, 87, 93, 135, 141}},
        {DocClass::Purchase, {6, 8, 13, 86, 92, 134}},
        {DocClass::Quotation, {77}},
        {DocClass::SalesReturn, {11, 80, 90, 96, 142}},
        {DocClass::PurchaseReturn, {12, 81, 91, 97}},
    };
    // Both exceptions come before the table. 146 is in no row, so it is Sales in the general
    // register and None elsewhere; 11 is in a row, so the date-wise register must return None
    // before the search finds SalesReturn.
    if (generalSales && (docId == 146 || docId == 148))
        return DocClass::Sales;
    if (dateWiseReturns && (docId == 11 || docId == 12))
        return DocClass::None;
    for (const ClassRow& row : rows)
        for (int t : row.types)
            if (t == docId)
                return row.docClass;
    // Types in no row end here, 150 among them; Type150Request does not ask for a class at all.
    return DocClass::None;
}

constexpr std::size_t Index(DocClass c)
{
    // Turns the class into an array position, Sales becoming 2. None has no position, so callers
    // must turn it away first, as ClassTemplate and ClassTitle do.
    return std::size_t(c) - 1;
}

// Templates by class (in the order of DocClass, None left out) for each layout.
using Names = std::array<const char*, 7>;
// The empty entry is Sales, whose template ClassTemplate picks by tax position.
const Names kPartyTemplates{"RptPartyWiseDC.rpt", "RptPartyWiseDC.rpt", nullptr, "RptPartyWise.rpt",
                            "RptPartyWiseQuot.rpt", "RptPartyWiseSal.rpt", "RptPartyWiseSal.rpt"};
// Sales has its entry here, so the product-wise register does not depend on the tax position.
const Names kProductTemplates{"RptProductWiseGRN.rpt", "RptProductWiseDC.rpt", "RptProductWiseSal.rpt",
                              "RptProductWisePur.rpt", "RptPrdWiseQuot.rpt", "RptProductWiseSalRet.rpt",
                              "RptProductWisePurRet.rpt"};
const Names kDateTemplates{"rptDC.rpt", "rptDC.rpt", "RptSales.rpt", "RptSales.rpt", "rptQuot.rpt", "RptSales.rpt",
                           "RptSales.rpt"};
// Sales is empty here too, for the same reason as in the party-wise list.
const Names kGeneralTemplates{"rptDCReport.rpt", "rptDCReport.rpt", nullptr, "rptSalesReport.rpt",
                              "rptQuotReport.rpt", "RptSalesReport.rpt", "RptSalesReport.rpt"};
// These words go into the titles and must keep the same order as the template lists, since one
// index serves them all.
const Names kKindWords{"GRN", "Delivery Challan", "Sales", "Purchase", "Quotation", "Sales Return", "Purchase Return"};

QString Dates(ClassLayout layout, const Period& p)
{
    // The general register writes "01/04/2025 To 30/04/2025", the others a small "to".
    const QString join = layout == ClassLayout::General ? CL(" To ") : CL(" to ");
    return p.from.toString(CL("dd/MM/yyyy")) + join + p.to.toString(CL("dd/MM/yyyy"));
}

QString TitleStart(ClassLayout layout, const QString& word)
{
    // Gives "Sales report from " for the general layout and "Party Wise Sales report - from " for
    // the party-wise one. DateWise leaves the switch and takes the last return.
    switch (layout) {
    case ClassLayout::General: return word + CL(" report from ");
    case ClassLayout::PartyWise: return CL("Party Wise ") + word + CL(" report - from ");
    case ClassLayout::ProductWise: return CL("Product Wise ") + word + CL(" report - from ");
    case ClassLayout::DateWise: break;
    }
    return CL("Date Wise ") + word + CL(" report - from ");
}

// The rows every layout takes: the period of the company and year, the document type (a
// class list for the general register's 7 and the party- and product-wise registers' 8), and
// the one party or product.
report::Request Rows(const QString& templ, const QString& title, const ClassChoice& c, bool classLists)
{
    report::Request rq = RegisterRequest(templ, c.period, title);
    // The layout decides which number stands for a list: 7 widens in the general register but
    // means just type 7 in the party-wise one, and 8 the other way round. With classLists false
    // the type is matched exactly.
    if (classLists && c.layout == ClassLayout::General && c.docId == 7)
        rq.filter.WhereIn(CL("DocId"), DocIdValues(lib::kSalInvDocIds));
    else if (classLists && (c.layout == ClassLayout::PartyWise || c.layout == ClassLayout::ProductWise) && c.docId == 8)
        rq.filter.WhereIn(CL("DocId"), DocIdValues(lib::kPurDocIds));
    else
        rq.filter.Where(CL("DocId"), report::Op::Equal, c.docId);
    // The item's column follows the layout; the general and date-wise layouts ignore an itemId. Id
    // 0 is still a filter, as the test is for presence.
    if (c.itemId && c.layout == ClassLayout::PartyWise)
        rq.filter.Where(CL("Act1Id"), report::Op::Equal, *c.itemId);
    if (c.itemId && c.layout == ClassLayout::ProductWise)
        rq.filter.Where(CL("PrdId"), report::Op::Equal, *c.itemId);
    return rq;
}

} // namespace

DocClass ClassOfDoc(ClassLayout layout, int docId)
{
    // One type can have different classes by layout: 148 is Sales in the general layout and None
    // in the other three.
    return ClassOf(docId, layout == ClassLayout::General, layout == ClassLayout::DateWise);
}

std::optional<QString> ClassTemplate(ClassLayout layout, DocClass docClass, int taxPosition)
{
    if (docClass == DocClass::None)
        return std::nullopt;
    const char* name = nullptr;
    switch (layout) {
    case ClassLayout::General:
        // Positions 1 and 2 each have a template; any other value leaves the name null, so a
        // general sales register has no request until the setting is made.
        if (docClass == DocClass::Sales)
            name = taxPosition == 1 ? "RptSalesReport.rpt" : taxPosition == 2 ? "RptSalRptPrdTax.rpt" : nullptr;
        else
            name = kGeneralTemplates[Index(docClass)];
        break;
    case ClassLayout::PartyWise:
        // Unlike the general layout, sales here find a template whatever the position: 1 takes the
        // first, and any other value, 0 included, the second.
        if (docClass == DocClass::Sales)
            name = taxPosition == 1 ? "RptPartyWise.rpt" : "RptPrtyWisTaxPrd.rpt";
        else
            name = kPartyTemplates[Index(docClass)];
        break;
    case ClassLayout::ProductWise: name = kProductTemplates[Index(docClass)]; break;
    case ClassLayout::DateWise: name = kDateTemplates[Index(docClass)]; break;
    }
    // Null at this point comes from general sales with a tax position other than 1 or 2.
    if (!name)
        return std::nullopt;
    return CL(name);
}

QString ClassTitle(ClassLayout layout, DocClass docClass, const Period& period)
{
    if (docClass == DocClass::None)
        return QString();
    // General sales for April 2025 give "Sales report from 01/04/2025 To 30/04/2025".
    return TitleStart(layout, CL(kKindWords[Index(docClass)])) + Dates(layout, period);
}

std::optional<report::Request> ClassRegisterRequest(const ClassChoice& c)
{
    const DocClass docClass = ClassOfDoc(c.layout, c.docId);
    const std::optional<QString> templ = ClassTemplate(c.layout, docClass, c.taxPosition);
    if (!templ)
        return std::nullopt;
    return Rows(*templ, ClassTitle(c.layout, docClass, c.period), c, true);
}

report::Request Type150Request(const ClassChoice& c)
{
    // In the order of ClassLayout, whose value is the index: general, party-wise, product-wise,
    // date-wise.
    static const char* const templates[] = {"rptPurReport150.rpt", "RptPrtyWse150.rpt", "RptPrdWse150.rpt",
                                            "rptPur150.rpt"};
    const QString title = TitleStart(c.layout, CL("Purchase")) + Dates(c.layout, c.period);
    // Passing false keeps the class lists out, so the document type is matched exactly whatever
    // the layout.
    return Rows(CL(templates[int(c.layout)]), title, c, false);
}

int SalesTaxPosition()
{
    lib::AppState& s = App::state();
    const QString ext = lib::GetScalar(s.cnSetting,
                                       CL("Select Ext1 from FormDef where FormName = 'frmSalBilNew' and NewId = ? and "
                                         "OldId = ?"),
                                       {s.intNewId, s.intOldId})
                            .toString();
    // The fourth character of Ext1 is the position: "0012" gives 2. A shorter text gives 0, and so
    // does a character that is not a digit; Form_Load treats 0 as not defined.
    return ext.size() < 4 ? 0 : ext.mid(3, 1).toInt();
}

namespace {

// Start values of one window. The size comes before the position here, while SetStartGeometry
// takes left and top first.
struct WindowRow {
    const char* name;
    const char* caption;
    const char* dateFormat;
    int width, height, left, top;
};

const WindowRow& WindowOf(ClassRegister::Family family, ClassLayout layout)
{
    // Both tables follow the order of ClassLayout, as the layout's value picks the row.
    static const WindowRow classes[] = {
        {"RptSalesReport", "Sales Report", "dd/MM/yyyy", 6120, 3810, 2500, 2500},
        {"RptPartyWise", "Party wise Sales Report", "dd/MM/yyyy", 6135, 4305, 2500, 1500},
        {"RptProductWise", "Product Wise Sales Report", "dd/MM/yyyy", 6075, 4320, 2500, 1200},
        {"RptSalesDatewise", "Date Wise Sales Report", "dd-MM-yyyy", 5340, 3540, 2500, 1500},
    };
    static const WindowRow type150[] = {
        {"RptPurReport", "Purchase Report", "dd/MM/yyyy", 6120, 3810, 2500, 1500},
        {"RptPrtyWsePur", "Party wise Purchase Report", "dd/MM/yyyy", 6135, 4305, 2500, 1500},
        {"RptPrdWsePur", "Product Wise Purchase Report", "dd/MM/yyyy", 6075, 4320, 2500, 1200},
        {"RptPurDatewise", "Date Wise Purchase Report", "dd-MM-yyyy", 5340, 3540, 2500, 1500},
    };
    return (family == ClassRegister::Family::Classes ? classes : type150)[int(layout)];
}

} // namespace

ClassRegister::ClassRegister(Family family, ClassLayout layout, QWidget* parent)
    : RegisterWindow(WindowOf(family, layout).name, WindowOf(family, layout).caption,
                     CL(WindowOf(family, layout).dateFormat), parent),
      family_(family),
      layout_(layout)
{
    const WindowRow& w = WindowOf(family, layout);
    SetStartGeometry(w.left, w.top, w.width, w.height);
    // The general quotation register proposes today as its last date, or the year's nearer end
    // when today is not in the year, as its siblings do.
    if (family == Family::Classes && layout == ClassLayout::General)
        lib::ProposeInYear(DTPToDt, sys::Today());
    // The general and date-wise windows end here, without the choice frame; because of them Choice
    // tests OptSelected for null before reading it.
    if (layout != ClassLayout::PartyWise && layout != ClassLayout::ProductWise)
        return;
    ScreenAndPrinterOnly();
    const bool party = layout == ClassLayout::PartyWise;
    auto* frame = new QGroupBox(party ? CL("Parties") : CL("Products"), this);
    frame->setObjectName(CL("fraSelected"));
    OptAll = new QRadioButton(CL("All"), frame);
    OptAll->setObjectName(CL("OptAll"));
    OptSelected = new QRadioButton(CL("Selected"), frame);
    OptSelected->setObjectName(CL("OptSelected"));
    CmbSelected = new QComboBox(frame);
    CmbSelected->setObjectName(CL("CmbSelected"));
    CmbSelected->setEditable(true);
    CmbSelected->setInsertPolicy(QComboBox::NoInsert);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(OptAll);
    row->addWidget(OptSelected);
    row->addWidget(CmbSelected, 1);
    Criteria()->addWidget(frame);
    if (party) {
        PopPartyCombo(CmbSelected);
    } else {
        lib::AppState& s = App::state();
        // An empty first entry with id 0, so that the preselected index 0 names no product.
        CmbSelected->addItem(QString(), 0);
        auto rs = s.cnMaster.OpenRecordset(CL("select PrdId, PrdName from PrdMst where NewId = ? order by PrdName"),
                                           {s.intNewId});
        for (; !rs.EOF_(); rs.MoveNext())
            CmbSelected->addItem(rs[1].toString(), qlonglong(rs[0].toInt()));
    }
    CmbSelected->setCurrentIndex(0);
    // OptSelected starts unchecked and sends no signal, so the first state is set by hand.
    CmbSelected->setEnabled(false);
    OptAll->setChecked(true);
    connect(OptSelected, &QRadioButton::toggled, CmbSelected, &QWidget::setEnabled);
    lib::ValidateOnLeave(CmbSelected, [this] { return CmbSelected_Validate(); });
}

void ClassRegister::Form_Load()
{
    // A second call does nothing, so the setting is read and the message shown at most once for a
    // window.
    if (loaded_)
        return;
    loaded_ = true;
    // ClassTemplate looks at the tax position in these two layouts alone, so the other windows
    // skip the query and the message.
    if (family_ != Family::Classes || (layout_ != ClassLayout::General && layout_ != ClassLayout::PartyWise))
        return;
    intTaxPos = SalesTaxPosition();
    // Just a notice: loading goes on. With position 0 OwnChecks then refuses a general sales
    // register, while its other classes and the party-wise register still find their templates.
    if (intTaxPos <= 0)
        ui::MsgBox(CL("You had not defined where you want tax, in footer or in products.Please go the menu "
                     "'Utilities\\Entry Form Settings' and select 'Discount options'"),
                   ui::vbInformation, CL("Informative message"));
}

std::int32_t ClassRegister::ChosenId() const
{
    // Needs the name box, so it may be called in the party- and product-wise windows alone. The
    // text is looked up, not the entry's stored id, so a typed name counts as well.
    const QString text = CmbSelected->currentText();
    if (text.trimmed().isEmpty())
        return 0;
    return layout_ == ClassLayout::PartyWise ? FindPartyId(text) : FindProductId(text);
}

bool ClassRegister::CmbSelected_Validate()
{
    // An empty name may be left standing; under "Selected", Choice turns it into id 0.
    if (CmbSelected->currentText().trimmed().isEmpty() || ChosenId() != 0)
        return true;
    ValidationBox(layout_ == ClassLayout::PartyWise ? "Party Name does not found" : "Product Name doesn't found");
    return false;
}

ClassChoice ClassRegister::Choice() const
{
    ClassChoice c;
    c.layout = layout_;
    c.docId = intDocId;
    c.period = ChosenPeriod();
    c.taxPosition = intTaxPos;
    // "Selected" with no known name takes id 0: no document.
    if (OptSelected && OptSelected->isChecked())
        c.itemId = ChosenId();
    return c;
}

bool ClassRegister::PeriodChecks()
{
    const bool general = family_ == Family::Classes && layout_ == ClassLayout::General;
    const bool fitted = family_ == Family::Classes && (general || layout_ == ClassLayout::PartyWise);
    // The two calls come before the dates are compared, so that any change they make to a date is
    // taken into account.
    if (fitted) {
        DTPFrDt_Validate();
        DTPToDt_Validate();
    }
    // The general register compares the dates itself and shows its own message; the other layouts
    // and the Type150 family leave the decision to PeriodValid.
    if (!general)
        return PeriodValid();
    // Equal dates pass, giving a one-day period.
    if (DTPFrDt->date() > DTPToDt->date()) {
        ui::MsgBox(CL("ToDate Should be Greater than From Date"), ui::vbOKOnly, QString());
        return false;
    }
    return true;
}

bool ClassRegister::OwnChecks()
{
    // Builds the whole request just to learn whether one exists. Type150 has a template for each
    // layout and needs no such test.
    if (family_ == Family::Type150 || ClassRegisterRequest(Choice()))
        return true;
    ui::MsgBox(CL("There is no report of this document type."), ui::vbInformation, CL("Informative message"));
    return false;
}

report::Request ClassRegister::Register()
{
    if (family_ == Family::Type150)
        return Type150Request(Choice());
    // Dereferenced without a test, so OwnChecks must have passed for the same choice: an empty
    // optional has no request to give.
    return *ClassRegisterRequest(Choice());
}

} // namespace trade
