/*
 * Models the entry-form settings window and stores its result. Queries fetch the menu items, form
 * variants and saved rows; the panel turns a saved row into control states through a reader
 * function, and SaveFormDef turns the states back into columns. Open clears the panel,
 * ShowStoredPanel shows the controls of the saved form, and ShowVariantPanel then changes them for
 * a chosen variant. Visibility is part of the data, because a hidden control leaves its stored
 * character alone. The load steps share the last option string read, the stored form name and the
 * add-other choice, so their order matters.
 */
#include "settings/FormSetting.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace settings {

namespace {

// The lists' entries.
const ListItems kSalesEntCols{{QStringLiteral("Standard"), 1}, {QStringLiteral("Remarks"), 2},
                              {QStringLiteral("Liters"), 3}, {QStringLiteral("Liters & Remarks"), 4}};
const ListItems kPurchaseEntCols{{QStringLiteral("With shortage of qty"), 1}, {QStringLiteral("Without shortage of qty"), 2}};
const ListItems kDiscSetA{{QStringLiteral("Discount on Amount"), 1}, {QStringLiteral("Discount on Liters"), 2},
                          {QStringLiteral("Discount on Quantity"), 3}, {QStringLiteral("No Diccount in products"), 4}};
const ListItems kDiscSetB{{QStringLiteral("Discount on Amount"), 1}, {QStringLiteral("Discount on Liters"), 2},
                          {QStringLiteral("Discount on Quantity"), 3}, {QStringLiteral("No Discount on Products"), 4}};
// Without the liters entry, value 3 sits at index 1. The option string stores the value and never
// the index, so entries can be left out or reordered but must keep their numbers.
const ListItems kDiscSetC{{QStringLiteral("Discount on Amount"), 1}, {QStringLiteral("Discount on Quantity"), 3},
                          {QStringLiteral("No Discount on Products"), 4}};
const ListItems kDiscSetD{{QStringLiteral("Discount on Amount"), 1}, {QStringLiteral("No Discount on Products"), 4}};
const ListItems kTaxOpts{{QStringLiteral("Tax in footer."), 1}, {QStringLiteral("Tax in products"), 2}};
// The order shown is the reverse of the values: index 0 is value 2, tax on rate.
const ListItems kTaxWhats{{QStringLiteral("Tax on Rate."), 2}, {QStringLiteral("Tax on MRP"), 1}};

// The value of the second entry of kTaxOpts; it is the default of that list and the condition for
// offering add-on free goods.
constexpr int kTaxInProducts = 2;

// Position of each check box in the option string.
const std::pair<Opt, int> kCheckPositions[] = {
    {Opt::FreeQty, formopt::kFreeQty}, {Opt::TaxExump, formopt::kTaxExempt}, {Opt::MRP, formopt::kMRP},
    {Opt::AOBT, formopt::kAOBT},       {Opt::Excise, formopt::kExcise},      {Opt::Ins, formopt::kAddCol},
    {Opt::Disc2, formopt::kDisc2},     {Opt::PrdList, formopt::kPrdList},    {Opt::Pack, formopt::kPack},
    {Opt::RateForAdd, formopt::kRateForAdd}, {Opt::DCMore, formopt::kDCMore}, {Opt::Qty2Sys, formopt::kQty2Sys},
    {Opt::QtyBreak, formopt::kQtyBreak}};

// Returns 0 for a control that is not in the table. ShownPositions walks the same table, so a new
// check box needs its entry there both to load through loadChecks and to be saved.
int positionOf(Opt o)
{
    for (const auto& [opt, position] : kCheckPositions)
        if (opt == o)
            return position;
    return 0;
}

// Gives -1 when the list does not offer the value. A stored discount of 2 against kDiscSetC thus
// leaves nothing chosen, listValue then returns 0, and a save with the list visible writes "0".
int indexOfValue(const ListItems& items, int value)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].second == value)
            return int(i);
    return -1;
}

bool sameName(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString textCell(const db::Value& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The values fill MenuItem by position, so their order here has to follow the order of its
// members.
MenuItem menuItemOf(const db::Recordset& rs)
{
    return {std::int32_t(rs[QStringLiteral("MenuListId")].toInt()), textCell(rs[QStringLiteral("MenuName")]),
            textCell(rs[QStringLiteral("MenuUsrName")]), textCell(rs[QStringLiteral("DocType")])};
}

FormVariant variantOf(const db::Recordset& rs)
{
    return {std::int32_t(rs[QStringLiteral("FormListId")].toInt()), textCell(rs[QStringLiteral("FormName")]),
            textCell(rs[QStringLiteral("FormUsrName")]), textCell(rs[QStringLiteral("FormDesc")])};
}

// The first row of a query made into a value; nullopt without a row.
template <class Make>
auto firstRow(db::Connection& cn, const QString& sql, const db::Params& params, Make make)
    -> std::optional<decltype(make(std::declval<db::Recordset&>()))>
{
    // With several matches the query's own order decides which row counts, so callers that can
    // meet duplicates sort by the key.
    auto rs = cn.OpenRecordset(sql, params);
    if (rs.EOF_())
        return std::nullopt;
    // The recordset already stands on its first row; make has to take out what it needs, since the
    // recordset ends with this call.
    return make(rs);
}

// Every row of a query made into a value.
template <class Make>
auto allRows(db::Connection& cn, const QString& sql, const db::Params& params, Make make)
    -> std::vector<decltype(make(std::declval<db::Recordset&>()))>
{
    std::vector<decltype(make(std::declval<db::Recordset&>()))> out;
    for (auto rs = cn.OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext())
        out.push_back(make(rs));
    return out;
}

// menuItemOf and variantOf read these columns by name, so the order is free, but each name they
// use must stay in its list.
const QString kMenuColumns = QStringLiteral("MenuListId, MenuName, MenuUsrName, DocType");
const QString kVariantColumns = QStringLiteral("FormListId, FormName, FormUsrName, FormDesc");

} // namespace

// --- catalogue and settings reads ----------------------------------------------------------

std::vector<MenuItem> MenuItems(db::Connection& cnDatSet)
{
    return allRows(cnDatSet, QStringLiteral("select %1 from MenuList where ProdId = 6 order by MenuListId").arg(kMenuColumns),
                   {}, menuItemOf);
}

// Unlike MenuItems this does not filter on ProdId, so a caption can match a row which that list
// leaves out. Blanks at the ends and letter case are ignored, and the lowest MenuListId wins.
std::optional<MenuItem> MenuItemByCaption(db::Connection& cnDatSet, const QString& caption)
{
    return firstRow(cnDatSet,
                    QStringLiteral("select %1 from MenuList where upper(trim(MenuUsrName)) = ? order by MenuListId").arg(kMenuColumns),
                    {caption.trimmed().toUpper()}, menuItemOf);
}

std::vector<FormVariant> Variants(db::Connection& cnDatSet, const QString& docType)
{
    return allRows(cnDatSet,
                   QStringLiteral("select %1 from FormList where upper(trim(DocType)) = ? order by FormListId").arg(kVariantColumns),
                   {docType.trimmed().toUpper()}, variantOf);
}

std::optional<FormVariant> VariantByCaption(db::Connection& cnDatSet, const QString& caption)
{
    return firstRow(cnDatSet,
                    QStringLiteral("select %1 from FormList where upper(trim(FormUsrName)) = ? order by FormListId").arg(kVariantColumns),
                    {caption.trimmed().toUpper()}, variantOf);
}

std::optional<FormVariant> VariantById(db::Connection& cnDatSet, std::int32_t formListId)
{
    return firstRow(cnDatSet, QStringLiteral("select %1 from FormList where FormListId = ?").arg(kVariantColumns),
                    {formListId}, variantOf);
}

// Looks a row up by menu item, where ReadFormRow goes by form name. The save uses this one,
// because choosing another variant changes the row's form name but not its menu item. With
// duplicates the lowest FormDefId is taken.
std::optional<StoredFormDef> FindFormDef(db::Connection& cnSetting, std::int32_t menuListId, std::int32_t newId,
                                         std::int32_t oldId)
{
    auto rs = cnSetting.OpenRecordset(QStringLiteral("select FormDefId, FormListId, FormName, Ext1, CapQty1, CapCol1 from FormDef "
                                                     "where MenuListId = ? and NewId = ? and OldId = ? order by FormDefId"),
                                      {menuListId, newId, oldId});
    if (rs.EOF_())
        return std::nullopt;
    StoredFormDef row;
    // The cells are read by index, so these numbers must follow the column order of the select
    // above.
    row.formDefId = std::int32_t(rs[0].toInt());
    row.formListId = std::int32_t(rs[1].toInt());
    row.formName = textCell(rs[2]);
    row.text = {textCell(rs[3]), textCell(rs[4]), textCell(rs[5])};
    return row;
}

FormRowText ReadFormRow(db::Connection& cnSetting, const QString& formName, std::int32_t newId, std::int32_t oldId)
{
    auto rs = cnSetting.OpenRecordset(QStringLiteral("select Ext1, CapQty1, CapCol1 from FormDef where upper(trim(FormName)) = ? "
                                                     "and NewId = ? and OldId = ? order by FormDefId"),
                                      {formName.trimmed().toUpper(), newId, oldId});
    // Three empty texts stand for a missing row; the loaders then see each position as blank and
    // fall back to their defaults.
    if (rs.EOF_())
        return {};
    return {textCell(rs[0]), textCell(rs[1]), textCell(rs[2])};
}

QString ReadVariantExt1(db::Connection& cnSetting, std::int32_t formListId, std::int32_t menuListId, std::int32_t newId,
                        std::int32_t oldId)
{
    return lib::GetScalarOrThrow(cnSetting,
                                 QStringLiteral("Select Ext1 from FormDef where FormListId = ? and MenuListId = ? and NewId = ? "
                                                "and OldId = ? order by FormDefId"),
                                 {formListId, menuListId, newId, oldId})
        .toString();
}

// --- the options panel -----------------------------------------------------------------------

FormSettingPanel::FormSettingPanel(RowReader reader) : reader_(std::move(reader)) {}

// Returns the stored value of the chosen entry, not its index; 0 stands for no choice, an emptied
// list or an index past its end.
int FormSettingPanel::listValue(Opt o) const
{
    const Control& c = at(o);
    return c.chosen >= 0 && c.chosen < int(c.items.size()) ? c.items[size_t(c.chosen)].second : 0;
}

// A hidden control keeps its tick and text, and Choices still reads them. They do not reach the
// option string, because ShownPositions leaves the control's position out.
void FormSettingPanel::hide(std::initializer_list<Opt> opts)
{
    for (Opt o : opts)
        at(o).visible = false;
}

// Clearing the entries as well makes listValue return 0, so code that asks for the tax option no
// longer sees the earlier choice.
void FormSettingPanel::hideAndEmpty(std::initializer_list<Opt> opts)
{
    for (Opt o : opts) {
        Control& c = at(o);
        c.visible = false;
        c.items.clear();
        c.chosen = -1;
    }
}

// Each call replaces lastExt1_, so later steps that use it, such as loadOth2, work on the row read
// last. Without a reader function the row is empty.
FormRowText FormSettingPanel::read(const QString& formName)
{
    FormRowText row = reader_ ? reader_(formName) : FormRowText{};
    lastExt1_ = row.ext1;
    return row;
}

void FormSettingPanel::Open()
{
    for (Control& c : controls_)
        c.visible = false;
    // The three lists are emptied too, not just hidden, so no choice from an earlier menu item
    // remains in them.
    hideAndEmpty({Opt::EntColOpt, Opt::DiscOpt, Opt::TaxOpt});
}

void FormSettingPanel::loadTaxOpt(const QString& ext1)
{
    Control& c = at(Opt::TaxOpt);
    c.items = kTaxOpts;
    const int v = OptDigit(ext1, formopt::kTaxPos);
    // A blank, missing or zero digit shows as tax in products. A digit that is not in the list,
    // such as 3, leaves nothing chosen.
    c.chosen = indexOfValue(c.items, v == 0 ? kTaxInProducts : v);
    c.visible = true;
}

void FormSettingPanel::loadTaxWhat(const QString& ext1)
{
    Control& c = at(Opt::TaxWhat);
    c.items = kTaxWhats;
    const int v = OptDigit(ext1, formopt::kTaxWhat);
    // The default is the value 1, tax on MRP, which is looked up like a stored digit and found at
    // index 1 of the list.
    c.chosen = indexOfValue(c.items, v == 0 ? 1 : v);
    c.visible = true;
}

void FormSettingPanel::loadEntCol(const QString& ext1, bool purchase)
{
    Control& c = at(Opt::EntColOpt);
    c.items = purchase ? kPurchaseEntCols : kSalesEntCols;
    // Purchase forms read position 3 and sales forms position 1. A save writes the same digit to
    // both, so either kind finds the choice.
    const int v = OptDigit(ext1, purchase ? formopt::kEntColsCopy : formopt::kEntCols);
    // The fallback 1 is an index, not a value: an unset digit selects the second entry, which is
    // Remarks for sales and Without shortage of qty for purchases, both of value 2.
    c.chosen = v == 0 ? 1 : indexOfValue(c.items, v);
    c.visible = true;
}

void FormSettingPanel::loadDisc(const QString& ext1, const ListItems& set)
{
    Control& c = at(Opt::DiscOpt);
    c.items = set;
    const int v = OptDigit(ext1, formopt::kDisc);
    // The fallback is again an index, so the entry it selects depends on the set: liters in A and
    // B, quantity in C, and no discount in D.
    c.chosen = v == 0 ? 1 : indexOfValue(c.items, v);
    c.visible = true;
}

void FormSettingPanel::loadCheck(Opt o, const QString& ext1, int position)
{
    Control& c = at(o);
    const QString ch = OptChar(ext1, position);
    // AOBT is ticked unless its character is "1", so a blank position opens ticked and is saved as
    // "2". The other boxes are ticked by "1" alone and open clear on a blank.
    c.checked = o == Opt::AOBT ? ch != QLatin1String("1") : ch == QLatin1String("1");
    c.visible = true;
}

void FormSettingPanel::loadChecks(std::initializer_list<Opt> opts, const QString& ext1)
{
    for (Opt o : opts)
        loadCheck(o, ext1, positionOf(o));
}

void FormSettingPanel::loadDecRate(const QString& ext1)
{
    // The character goes into the text box as stored, even if it is a blank; ComposeFormExt1 trims
    // the text before taking its digit.
    at(Opt::DecRate).text = OptChar(ext1, formopt::kDecRate);
    show(Opt::DecRate);
}

// Fills just the caption, which has its own column CapQty1. The tick that switches the packing
// column on is position 19 of Ext1 and is loaded separately as Opt::Pack.
void FormSettingPanel::loadPack(const FormRowText& row)
{
    at(Opt::PackCaption).text = row.capQty1;
    show(Opt::PackCaption);
}

void FormSettingPanel::loadRatePack(const FormRowText& row)
{
    loadDecRate(row.ext1);
    loadChecks({Opt::PrdList, Opt::Pack}, row.ext1);
    loadPack(row);
}

void FormSettingPanel::loadCol1(const FormRowText& row, bool toEnd)
{
    // CapCol1 has a fixed layout: the zero-based offset 10 is character 11, where the 20-character
    // caption starts, and character 31 is the flag for adding into the total.
    at(Opt::Col1).text = toEnd ? row.capCol1.mid(10) : row.capCol1.mid(10, 20);
    show(Opt::Col1);
    at(Opt::AddInTot).checked = OptChar(row.capCol1, 31) == QLatin1String("1");
    show(Opt::AddInTot);
}

void FormSettingPanel::loadOth2()
{
    // Add-on free goods is offered just with tax in products, so loadTaxOpt must have set the list
    // before this runs, and lastExt1_ must still belong to the same row.
    if (listValue(Opt::TaxOpt) == kTaxInProducts) {
        show(Opt::Oth2);
        if (OptChar(lastExt1_, formopt::kAddOth) == QLatin1String("2"))
            oth = 2;
    } else {
        at(Opt::Oth2).visible = false;
        // The choice goes with its button; -1 means none is chosen, and Choices turns it into 0.
        if (oth == 2)
            oth = -1;
    }
}

void FormSettingPanel::pharmaPanel(const QString& formName, bool forStoredRow)
{
    const FormRowText row = read(formName);
    loadTaxOpt(row.ext1);
    loadTaxWhat(row.ext1);
    if (forStoredRow) {
        // Handles the characters "0" and "1" here; "2" is left to loadOth2, because that choice
        // also depends on the tax option.
        const QString ch = OptChar(row.ext1, formopt::kAddOth);
        if (ch == QLatin1String("0"))
            oth = 0;
        else if (ch == QLatin1String("1"))
            oth = 1;
        // The frame decides whether position 20 is written at all, so for the other forms of this
        // panel a save keeps the stored add-other character.
        at(Opt::Frame2).visible = sameName(formName, "FrmSalesPhrmI");
    }
    loadOth2();
}

// Starts from a fully hidden panel and shows the controls that belong to the saved form. A name
// that matches no branch shows none, so a save then leaves the stored option string unchanged.
void FormSettingPanel::ShowStoredPanel(const QString& storedFormName)
{
    for (Control& c : controls_)
        c.visible = false;
    if (storedFormName.isEmpty())
        return;
    storedFormName_ = storedFormName;
    const QString& n = storedFormName;
    // Compares with exact letter case, unlike sameName, so a stored name must be spelled as in the
    // branches below.
    auto is = [&n](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (n == QLatin1String(name))
                return true;
        return false;
    };
    if (is({"frmSalBilNew"})) {
        const FormRowText row = read(n);
        loadEntCol(row.ext1, false);
        loadDisc(row.ext1, kDiscSetB);
        loadTaxOpt(row.ext1);
        loadChecks({Opt::FreeQty, Opt::TaxExump, Opt::Disc2}, row.ext1);
        loadRatePack(row);
        loadChecks({Opt::QtyBreak, Opt::MRP, Opt::Ins, Opt::RateForAdd}, row.ext1);
        loadCol1(row);
        loadChecks({Opt::Excise, Opt::DCMore, Opt::Qty2Sys}, row.ext1);
    } else if (is({"FrmSalPrdNo"})) {
        loadDisc(read(n).ext1, kDiscSetD);
    } else if (is({"frmDC"})) {
        const FormRowText row = read(n);
        loadCheck(Opt::Pack, row.ext1, formopt::kPack);
        loadPack(row);
        hide({Opt::RateForAdd, Opt::Ins, Opt::Col1, Opt::AddInTot});
    } else if (is({"FrmPurNew"})) {
        const FormRowText row = read(n);
        loadTaxOpt(row.ext1);
        loadDisc(row.ext1, kDiscSetC);
        loadEntCol(row.ext1, true);
        loadChecks({Opt::FreeQty, Opt::TaxExump, Opt::AOBT, Opt::Excise, Opt::Ins}, row.ext1);
        loadCol1(row);
        loadChecks({Opt::RateForAdd, Opt::Disc2}, row.ext1);
        loadRatePack(row);
    } else if (is({"frmSalesBill", "FrmSalesNew"})) {
        const FormRowText row = read(n);
        loadTaxOpt(row.ext1);
        loadCheck(Opt::FreeQty, row.ext1, formopt::kFreeQty);
        loadCheck(Opt::MRP, row.ext1, formopt::kMRP);
    } else if (is({"FrmSalesRet"})) {
        loadCheck(Opt::MRP, read(n).ext1, formopt::kMRP);
    } else if (is({"frmPur", "frmPurDG"})) {
        pharmaPanel(n, true);
        // pharmaPanel does not hand its row back, so the free quantity tick is taken from
        // lastExt1_, which its read has just set.
        loadCheck(Opt::FreeQty, lastExt1_, formopt::kFreeQty);
    } else if (is({"FrmPurRet"})) {
        loadCheck(Opt::FreeQty, read(n).ext1, formopt::kFreeQty);
    } else if (is({"FrmSalNRetTP"})) {
        loadTaxOpt(read(QStringLiteral("FrmPurNew")).ext1);
    } else if (is({"FrmPurRetlTP", "FrmPurPhrm", "FrmPurPhrmI", "FrmDCPhrm", "FrmSalesPhrm", "FrmSalesPhrmI",
                   "FrmSalRetPhrm", "FrmPurRetPhrm"})) {
        pharmaPanel(n, true);
    }
}

// Works on top of the panel that ShowStoredPanel left, without hiding everything first. Captions
// are compared exactly, including the full stop some of them end with. Two chains run one after
// the other: the first handles the standard variants and clears the panel for other captions, the
// second adds the retail and pharma controls.
void FormSettingPanel::ShowVariantPanel(const QString& caption, const QString& variantFormName, const QString& counterExt1)
{
    const QString salBilNew = QStringLiteral("frmSalBilNew");
    if (caption == QLatin1String("DC (Standard)")) {
        // This must come before the read in the next step: the tick is taken from the row read
        // earlier, and reading frmSalBilNew replaces lastExt1_.
        loadCheck(Opt::Pack, lastExt1_, formopt::kPack);
        loadPack(read(salBilNew));
    } else if (caption == QLatin1String("Sales Invoice - Standard with settings")) {
        const FormRowText row = read(salBilNew);
        loadEntCol(row.ext1, false);
        loadDisc(row.ext1, kDiscSetA);
        loadChecks({Opt::FreeQty, Opt::TaxExump, Opt::Disc2}, row.ext1);
        loadRatePack(row);
        loadCheck(Opt::MRP, row.ext1, formopt::kMRP);
        loadTaxOpt(row.ext1);
        // Position 6 is no longer shown after this, so the stored tax basis stays in the row
        // although the list is empty.
        hideAndEmpty({Opt::TaxWhat});
        // These controls are made visible without loading, so they show the ticks and text they
        // already had, and a save writes those.
        for (Opt o : {Opt::RateForAdd, Opt::AddInTot, Opt::Ins, Opt::Col1, Opt::Excise})
            show(o);
    } else if (caption == QLatin1String("Purchase bill - with settings")) {
        // Two rows feed this panel: the tax option comes from the sales form's row and the rest
        // from the purchase form's row, which is also the one left in lastExt1_.
        loadTaxOpt(read(salBilNew).ext1);
        const FormRowText row = read(QStringLiteral("FrmPurNew"));
        loadEntCol(row.ext1, true);
        loadCheck(Opt::FreeQty, row.ext1, formopt::kFreeQty);
        loadCheck(Opt::TaxExump, row.ext1, formopt::kTaxExempt);
        // These four are ticked unless their character is "0".
        for (Opt o : {Opt::Excise, Opt::Ins, Opt::Disc2, Opt::PrdList}) {
            // A blank character or a missing row therefore opens ticked, the opposite of
            // loadCheck. Clearing the tick is remembered, because ComposeFormExt1 writes "0" for
            // these four.
            at(o).checked = OptChar(row.ext1, positionOf(o)) != QLatin1String("0");
            show(o);
        }
        at(Opt::Col1).text = row.capCol1.mid(10);
        show(Opt::Col1);
        loadDecRate(row.ext1);
        loadCheck(Opt::Pack, row.ext1, formopt::kPack);
        loadPack(row);
        for (Opt o : {Opt::AOBT, Opt::RateForAdd, Opt::AddInTot})
            show(o);
    } else if (caption == QLatin1String("Sales Invoice - Godown in header.")
               || caption == QLatin1String("Sales Invoice - Godown is product wise.")
               || caption == QLatin1String("Sales Invoice - Godown in header - New")) {
        // The tax option comes from the row of frmSalBilNew, while the two ticks come from the
        // variant's own form.
        loadTaxOpt(read(salBilNew).ext1);
        const FormRowText row = read(variantFormName);
        loadCheck(Opt::FreeQty, row.ext1, formopt::kFreeQty);
        loadCheck(Opt::MRP, row.ext1, formopt::kMRP);
    } else if (caption == QLatin1String("Sales Return - Godown in header")
               || caption == QLatin1String("Purchase Return Godown in header")) {
        loadCheck(Opt::MRP, read(variantFormName).ext1, formopt::kMRP);
    } else if (caption == QLatin1String("Purchase Bill - Godown in header.")
               || caption == QLatin1String("Purchase Bill - Godown in products.")
               || caption == QLatin1String("Purchase bill - Godown in header - New")) {
        loadTaxOpt(read(salBilNew).ext1);
        loadCheck(Opt::FreeQty, read(variantFormName).ext1, formopt::kFreeQty);
    } else {
        // The retail and pharma captions pass through here as well, so this clearing has to run
        // before the second chain loads their controls.
        hideAndEmpty({Opt::EntColOpt, Opt::DiscOpt, Opt::TaxOpt, Opt::TaxWhat});
        hide({Opt::FreeQty, Opt::MRP, Opt::Excise, Opt::Ins, Opt::Col1, Opt::Disc2, Opt::DecRate, Opt::PrdList, Opt::Pack,
              Opt::PackCaption, Opt::AddInTot, Opt::RateForAdd});
    }

    if (caption == QLatin1String("Sales Invoice (Exchange Retail)") || caption == QLatin1String("Purchase (Retail - TP)")) {
        loadTaxOpt(read(QStringLiteral("FrmSalNRetTP")).ext1);
    } else if (caption == QLatin1String("Sales Invoice (Retail) - Counter")) {
        // The counter variant gets its string from the caller and not through read, so lastExt1_
        // is set by hand to keep it in step with the panel.
        lastExt1_ = counterExt1;
        loadCheck(Opt::PrdList, counterExt1, formopt::kPrdList);
    } else {
        static const std::pair<const char*, const char*> pharma[] = {
            {"Purchase (Pharma)", "FrmPurPhrm"},           {"Delivery Challan - Pharma", "FrmDCPhrm"},
            {"Sales Invoice - Pharma", "FrmSalesPhrm"},     {"Sales Invoice - Pharma - New", "FrmSalesPhrmI"},
            {"Sales Return (Pharma)", "FrmSalRetPhrm"},     {"Purchase Return (Pharma)", "FrmPurRetPhrm"}};
        // The form name comes from this table and not from variantFormName. Passing false leaves
        // Frame2 and the plain add-other choices 0 and 1 as they were.
        for (const auto& [variant, form] : pharma)
            if (caption == QLatin1String(variant))
                pharmaPanel(QString::fromLatin1(form), false);
    }
}

void FormSettingPanel::TaxOptChosen()
{
    if (!sameName(storedFormName_, "FrmSalesPhrmI"))
        return;
    // Unlike loadOth2 this does not look at the stored character again: switching to tax in footer
    // drops choice 2, and switching back shows the button without choosing it.
    if (listValue(Opt::TaxOpt) == kTaxInProducts) {
        show(Opt::Oth2);
    } else {
        at(Opt::Oth2).visible = false;
        if (oth == 2)
            oth = -1;
    }
}

// Collects each control whether visible or not. The result is therefore complete only together
// with ShownPositions, which tells the save which of these values may replace stored characters.
FormOptChoices FormSettingPanel::Choices() const
{
    FormOptChoices c;
    c.entCols = listValue(Opt::EntColOpt);
    c.disc = listValue(Opt::DiscOpt);
    c.taxPos = listValue(Opt::TaxOpt);
    c.taxWhat = listValue(Opt::TaxWhat);
    c.freeQty = at(Opt::FreeQty).checked;
    c.taxExempt = at(Opt::TaxExump).checked;
    c.mrp = at(Opt::MRP).checked;
    c.aobt = at(Opt::AOBT).checked;
    c.excise = at(Opt::Excise).checked;
    c.addCol = at(Opt::Ins).checked;
    c.disc2 = at(Opt::Disc2).checked;
    c.decRate = at(Opt::DecRate).text;
    c.prdList = at(Opt::PrdList).checked;
    c.pack = at(Opt::Pack).checked;
    c.addOth = oth < 0 ? 0 : oth;
    c.rateForAdd = at(Opt::RateForAdd).checked;
    c.dcMore = at(Opt::DCMore).checked;
    c.qty2Sys = at(Opt::Qty2Sys).checked;
    c.qtyBreak = at(Opt::QtyBreak).checked;
    return c;
}

std::vector<int> FormSettingPanel::ShownPositions() const
{
    std::vector<int> shown;
    if (visible(Opt::EntColOpt)) {
        // The one list fills two positions, so both are reported together; otherwise sales and
        // purchase forms could read different digits.
        shown.push_back(formopt::kEntCols);
        shown.push_back(formopt::kEntColsCopy);
    }
    if (visible(Opt::DiscOpt))
        shown.push_back(formopt::kDisc);
    if (visible(Opt::TaxOpt))
        shown.push_back(formopt::kTaxPos);
    if (visible(Opt::TaxWhat))
        shown.push_back(formopt::kTaxWhat);
    for (const auto& [opt, position] : kCheckPositions)
        if (visible(opt))
            shown.push_back(position);
    if (visible(Opt::DecRate))
        shown.push_back(formopt::kDecRate);
    // Position 20 follows the frame and not the Oth2 button, since the button can be hidden while
    // the choices 0 and 1 are still offered. The packing caption, Col1 and AddInTot are absent
    // because they belong to other columns.
    if (visible(Opt::Frame2))
        shown.push_back(formopt::kAddOth);
    return shown;
}

// --- the save ----------------------------------------------------------------------------------

QString FormSavedHelpText()
{
    return QStringLiteral("The new setting will not changed the values of already saved data as per your new setting.")
        + QStringLiteral("You need to edit the vouchers and save them to update the values as per your new settings.");
}

// Finds or adds the menu item's row for the company and year, then merges the panel into it. Each
// column follows the same rule: a visible control supplies the new value, a hidden one leaves the
// stored value. A failure before the commit leaves no half-filled row behind.
std::int32_t SaveFormDef(db::Connection& cnSetting, std::int32_t newId, std::int32_t oldId, const MenuItem& item,
                         const FormVariant& variant, const FormSettingPanel& panel)
{
    db::Transaction tr(cnSetting);
    std::optional<StoredFormDef> row = FindFormDef(cnSetting, item.menuListId, newId, oldId);
    std::int32_t id = 0;
    FormRowText stored;
    if (row) {
        id = row->formDefId;
        stored = row->text;
    } else {
        // A new row gets just its keys here; the update below fills the remaining columns, so new
        // and existing rows share one path.
        id = std::int32_t(lib::GetNextIdOrThrow(cnSetting, QStringLiteral("Select Max(FormDefId) from FormDef")));
        cnSetting.Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuListId) values (?, ?, ?, ?)"),
                          {id, newId, oldId, item.menuListId});
    }
    // For a new row the stored string is empty and grows to the highest shown position: with just
    // the MRP box visible it becomes ten blanks followed by 1 or 2.
    const QString ext1 = ComposeFormExt1Over(stored.ext1, panel.Choices(), panel.ShownPositions());
    const QString capQty1 = panel.visible(Opt::PackCaption) ? panel.at(Opt::PackCaption).text : stored.capQty1;
    // A hidden caption is cut out of the stored column again, since ComposeCapCol1 rebuilds
    // characters 11 to 31 in full and would otherwise lose it.
    const QString caption = panel.visible(Opt::Col1) ? panel.at(Opt::Col1).text.trimmed() : stored.capCol1.mid(10, 20).trimmed();
    const bool inTotal = panel.visible(Opt::AddInTot) ? panel.at(Opt::AddInTot).checked
                                                      : OptChar(stored.capCol1, 31) == QLatin1String("1");
    const QString capCol1 = ComposeCapCol1(stored.capCol1, caption, inTotal);
    cnSetting.Execute(QStringLiteral("update FormDef set MenuName = ?, FormListId = ?, FormName = ?, Ext1 = ?, CapQty1 = ?, "
                                     "CapCol1 = ? where FormDefId = ?"),
                      {item.menuName, variant.formListId, variant.formName, ext1, capQty1, capCol1, id});
    tr.Commit();
    return id;
}

} // namespace settings
