/*
 * Loads a saved bill and drives its printing page by page. Open checks the margins, the SP row and
 * the document type, then has ReadBill build the lines, names, party and net before it creates the
 * page file and the pager. PrintInvoice then passes the lines to the layout's callbacks, and the
 * pager calls back at page turns, when the running totals supply the carried-forward figures.
 * SavedNet takes the same reading path but opens no file. One object serves one bill, since the
 * lines and totals are only ever added to.
 */
#include "printing/pharma/PharmaBill.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "lib/LineAmount.h"
#include "lib/PrnSettings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "printing/text/mdlTextPrint.h"
#include "settings/FormOpt.h"

#include "lib/SqlLists.h"

#include <algorithm>
#include <array>
#include <set>
#include <cmath>

namespace printing::pharma {

const char* const PharmaBill::kTypeRefused = "This print format has no layout for this document. Nothing was printed.";

namespace {

// The module of the sales documents' links to their vouchers (MdlsDefM.MdlId).
constexpr int kTradeDocModule = 20;

QString Name(db::Connection& cn, const QString& sql, std::int32_t id)
{
    return lib::GetScalarOrThrow(cn, sql, {id}).value().toString();
}

} // namespace

// The last argument of QnSpcmnge sets the alignment: 0 left, 1 right, 2 centred.
QString L(int width, const QString& text)
{
    return QnSpcmnge(width, text, 0);
}

QString R(int width, const QString& text)
{
    return QnSpcmnge(width, text, 1);
}

QString C(int width, const QString& text)
{
    return QnSpcmnge(width, text, 2);
}

QString N(double value)
{
    return lib::FmtAmt(value, 2);
}

// Text that cannot be read as a date is printed as stored, unlike in ExpiryAs, which gives an
// empty string for it.
QString D(const db::Value& date)
{
    if (date.isNull() || date.toString().trimmed().isEmpty())
        return QString();
    const QDate d = date.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : date.toString();
}

// In double width and condensed together a character is counted as 6/5 of a normal column. A name
// of 20 characters takes 24, so (78 - 24) / 2 = 27 blanks go before it; from 65 characters on
// there are none. The blanks are written before SO and SI, in normal width.
QString CentredCompanyName(const QString& name)
{
    const int w = int(std::lround(name.size() * 6.0 / 5.0));
    const int n = (78 - w) / 2;
    return DC2 + B(n < 1 ? 0 : n) + SO + SI + name + DC2;
}

QString InvoiceTitle(const BillParty& party)
{
    return party.cash ? B(30) + SO + QStringLiteral("CASH TAX INVOICE") : B(28) + SO + QStringLiteral("CREDIT TAX INVOICE");
}

// Index 3, the manufacturer, is passed over because Maker prints it. With the parts "A", "" and
// "C" the result is "A-C", or "A--C" with keepEmpty. A line without a product row gives an empty
// string, not bare dashes.
QString PartsName(const BillLine& line, bool keepEmpty, bool withPart5)
{
    if (!line.hasProduct)
        return QString();
    QString name = line.parts[0];
    for (int i : {1, 2, 4}) {
        if (i == 4 && !withPart5)
            continue;
        if (keepEmpty || !line.parts[i].isEmpty())
            name += QLatin1Char('-') + line.parts[i];
    }
    return name;
}

QString ExpiryAs(const QString& stored, const QString& format)
{
    if (stored.trimmed().isEmpty())
        return QString();
    const QDate d = db::Value(stored).toDate();
    return d.isValid() ? d.toString(format) : QString();
}

BillParty ReadBillParty(std::int32_t actId)
{
    db::Connection& cn = App::state().cnMaster;
    BillParty party;
    party.actId = actId;
    party.name = Name(cn, QStringLiteral("Select ActName from ActMst where ActId = ?"), actId);
    auto det = cn.OpenRecordset(
        QStringLiteral("Select MAdd1, MAdd2, MAdd3, MCity, MPin, MPhoneO, BSTNo, CSTNo, ExRegNo from ActDet "
                       "where ActId = ?"), {actId});
    // An account without an ActDet row is valid: its address fields stay empty and the layouts
    // test hasDet.
    party.hasDet = !det.EOF_();
    if (party.hasDet) {
        party.add1 = det[0].toString();
        party.add2 = det[1].toString();
        party.add3 = det[2].toString();
        party.city = det[3].toString();
        party.pin = det[4].toString();
        party.phone = det[5].toString();
        party.bstNo = det[6].toString();
        party.cstNo = det[7].toString();
        party.exRegNo = det[8].toString();
    }
    det.Close();
    party.cash = lib::IsActGrpType(cn, actId, QStringLiteral("'CASH'"));
    return party;
}

PharmaBill::PharmaBill(const BillToPrint& bill) : bill_(bill) {}

PharmaBill::~PharmaBill() = default;

// The SP row has to be read before ReadBill, which takes the party and the charges from it. pager_
// exists only once this has returned true, so pager() and PrintInvoice must not be used earlier.
bool PharmaBill::Open(const QString& fileName, std::initializer_list<int> types, int pageLength, bool withMargins)
{
    lib::AppState& s = App::state();
    if (withMargins) {
        const std::optional<Margins> margins = ReadMargins(s.cnFormat, bill_.docId);
        if (!margins) {
            ui::MsgBox(QStringLiteral("Printing format margin is not defined."), ui::vbInformation,
                       QStringLiteral("Validation Message"));
            return false;
        }
        // A negative margin counts as 0, so it cannot enlarge the item area.
        margins_ = Margins{std::max(margins->top, 0), std::max(margins->bottom, 0)};
    }
    if (!ReadSpRow()) {
        ui::MsgBox(QStringLiteral("Bill is deleted by somebody."), ui::vbExclamation, QStringLiteral("Message"));
        return false;
    }
    if (std::find(types.begin(), types.end(), bill_.docId) == types.end()) {
        ui::MsgBox(QString::fromLatin1(kTypeRefused), ui::vbInformation, QStringLiteral("Validation Message"));
        return false;
    }
    ReadBill();
    if (!(folder_.isEmpty() ? job_.OpenInPrintFolder(fileName) : job_.OpenIn(folder_, fileName)))
        return false;
    pager_ = std::make_unique<TextPager>(job_, margins_, pageLength);
    // Only the margins are counted here; PrintInvoice adds the heading and footer lines of the
    // layout on top.
    pager_->SetFixedLines(margins_.top + margins_.bottom);
    return true;
}

// Call it once per object, as totals_ is not reset. The item callback must return at least one
// line, because the first is taken without a check.
bool PharmaBill::PrintInvoice(const Sections& s)
{
    TextPager& p = *pager_;
    p.AddFixedLines(s.fixedLines);
    p.onPageEnd = s.pageEnd;
    // The brought-forward line goes through Item and so uses up one line of the new page's item
    // area. The first page is started by hand below, since it has nothing to bring forward.
    p.onPageStart = [&] {
        s.head();
        p.Item(s.broughtForward());
    };
    p.TopMargin();
    s.head();
    for (const BillLine& l : lines_) {
        // The item line may turn the page first: its carried-forward totals are those before it.
        const QStringList lines = s.item(l);
        p.Item(lines.front());
        // Added between the item's first line and its continuation lines. After items of 100 and
        // 50, a third of 30 whose first line turns the page carries 150 forward; if a continuation
        // line turns it, the item is already printed and 180 is carried.
        totals_.Add(l);
        for (qsizetype i = 1; i < lines.size(); ++i)
            p.Item(lines[i]);
    }
    // Pads the last page so that the footer always starts at the same line.
    p.FillItemArea();
    s.foot();
    p.BottomMargin();
    // The callbacks refer to the caller's sections and to locals of this call, while the pager
    // lives on, so they are cleared before returning.
    p.onPageEnd = nullptr;
    p.onPageStart = nullptr;
    return Send();
}

// Column names are stored in lower case and Sp lowers the name it is asked for, so a layout may
// spell them in any case.
bool PharmaBill::ReadSpRow()
{
    auto rs = App::state().cnYear.OpenRecordset(QStringLiteral("Select * from SP where SPId = ?"), {bill_.spId});
    if (rs.EOF_())
        return false;
    for (int i = 0; i < rs.FieldCount(); ++i)
        sp_[rs.FieldNames()[i].toLower()] = rs[i];
    return true;
}

// Goes round Open, so neither margins nor document type are checked and no page file is made.
std::optional<double> SavedNet(const BillToPrint& bill)
{
    PharmaBill b(bill);
    if (!b.ReadSpRow())
        return std::nullopt;
    b.ReadBill();
    return b.Net();
}

bool PharmaBill::Send()
{
    return job_.Finish();
}

// A misspelt column name gives Null, not an error. The reference points to a static value or into
// sp_, so it stays valid as long as the object does.
const db::Value& PharmaBill::Sp(const char* column) const
{
    static const db::Value none;
    const auto it = sp_.find(QString::fromLatin1(column).toLower());
    return it == sp_.end() ? none : it->second;
}

QString PharmaBill::DocNoText() const
{
    return SpText("DocPref") + SpText("DocNo");
}

double PharmaBill::Gross() const
{
    double gross = 0;
    for (const BillLine& l : lines_)
        gross += l.amount;
    return gross;
}

QString PharmaBill::NetWords() const
{
    return QnToWords(net_, 0);
}

// unitIds runs parallel to lines_: entry k is the unit of line k.
void PharmaBill::ReadProducts(const std::vector<std::int32_t>& unitIds)
{
    // The products and units of the bill, each read once: a long bill reads its names in two
    // queries, not three a line.
    db::Connection& cn = App::state().cnMaster;
    std::map<std::int32_t, std::array<QString, 6>> products;   // PrdName, PrdName1 .. PrdName5
    std::map<std::int32_t, std::pair<QString, QString>> units;   // UnitSName, UnitName
    db::Params prdIds, unitParams;
    // emplace reports true only for a new id, so products 7, 9, 7 give the parameters 7, 9.
    for (const BillLine& l : lines_)
        if (products.emplace(l.prdId, std::array<QString, 6>{}).second)
            prdIds.push_back(l.prdId);
    for (std::int32_t id : unitIds)
        if (units.emplace(id, std::pair<QString, QString>{}).second)
            unitParams.push_back(id);
    // products already holds an empty entry for each id asked for, so only this set tells a
    // missing product row from one with empty names.
    std::set<std::int32_t> found;
    // Without lines the list would be empty and "in ()" is not valid SQL.
    if (!prdIds.empty()) {
        auto prd = cn.OpenRecordset(
            QStringLiteral("Select p.PrdId, p.PrdName, m1.PrdName1, m2.PrdName2, m3.PrdName3, m4.PrdName4, m5.PrdName5 "
                           "from PrdMst p left join PrdMst1 m1 on m1.PrdId1 = p.PrdId1 left join PrdMst2 m2 on m2.PrdId2 = "
                           "p.PrdId2 left join PrdMst3 m3 on m3.PrdId3 = p.PrdId3 left join PrdMst4 m4 on m4.PrdId4 = p.PrdId4 "
                           "left join PrdMst5 m5 on m5.PrdId5 = p.PrdId5 where p.PrdId in (") +
                lib::Placeholders(qsizetype(prdIds.size())) + QStringLiteral(")"),
            prdIds);
        for (; !prd.EOF_(); prd.MoveNext()) {
            const auto id = std::int32_t(prd[0].toInt());
            found.insert(id);
            for (int i = 0; i < 6; ++i)
                products[id][size_t(i)] = prd[i + 1].toString();
        }
    }
    if (!unitParams.empty()) {
        auto rs = cn.OpenRecordset(QStringLiteral("Select UnitId, UnitSName, UnitName from UnitMst where UnitId in (") +
                                       lib::Placeholders(qsizetype(unitParams.size())) + QStringLiteral(")"),
                                   unitParams);
        for (; !rs.EOF_(); rs.MoveNext())
            units[std::int32_t(rs[0].toInt())] = {rs[1].toString(), rs[2].toString()};
    }
    for (size_t k = 0; k < lines_.size(); ++k) {
        BillLine& l = lines_[k];
        const std::array<QString, 6>& p = products[l.prdId];
        l.prdName = p[0];
        l.hasProduct = found.count(l.prdId) > 0;
        if (l.hasProduct)
            for (int i = 0; i < 5; ++i)
                l.parts[i] = p[size_t(i) + 1];
        l.unitSName = units[unitIds[k]].first;
        l.unitName = units[unitIds[k]].second;
    }
}

// Needs the SP row read first. The columns of SPDet are read by position, so a new one belongs at
// the end of the Select.
void PharmaBill::ReadBill()
{
    lib::AppState& s = App::state();
    const bool taxOnMrp = settings::ReadFormOpts(QStringLiteral("FrmSalesPhrmI")).Digit(settings::formopt::kTaxWhat) == 1;
    auto rd = s.cnYear.OpenRecordset(
        QStringLiteral("Select SrNo, PrdId, UnitId, Qty, Qty1, Rate, MRPRate, Disc1Val, Disc3Val, ExPUnit, ExRate, "
                       "AddOnFG, PrdExt5, RgEntNo, RgPgNo, LnkTrnId, LnkDocNo, Disc2Val, Disc1Rate from SPDet where SPId = ? order by SrNo"),
        {bill_.spId});
    std::vector<lib::LineValues> values;
    std::vector<std::int32_t> unitIds;
    for (; !rd.EOF_(); rd.MoveNext()) {
        BillLine l;
        l.srNo = int(rd[0].toInt());
        l.prdId = std::int32_t(rd[1].toInt());
        const auto unitId = std::int32_t(rd[2].toInt());
        l.qty = rd[3].toDouble();
        l.qty1 = rd[4].toDouble();
        l.rate = rd[5].toDouble();
        l.mrpRate = rd[6].toDouble();
        l.disc1Val = rd[7].toDouble();
        l.disc3Val = rd[8].toDouble();
        l.exPUnit = rd[9].toDouble();
        l.exRate = rd[10].toDouble();
        l.prdExt5 = rd[12].toString();
        l.batch = rd[13].toString();
        l.expiry = rd[14].toString();
        l.lnkTrnId = std::int32_t(rd[15].toInt());
        l.lnkDocNo = rd[16].toString();
        l.disc1Rate = rd[18].toDouble();
        // The unit id is not kept in BillLine, so it is collected here for ReadProducts.
        unitIds.push_back(unitId);
        lib::LineValues v;
        v.qty = l.qty;
        v.rate = l.rate;
        v.disc1Val = l.disc1Val;
        v.disc3Val = l.disc3Val;
        v.disc2Val = rd[17].toDouble();   // the standard bill's line tax; a pharma line's retail rate, not counted
        v.exPUnit = l.exPUnit;
        v.addOnFG = rd[11].toDouble();
        // The tax type is the leading digit of PrdExt5: "2AB" gives 2, while an empty text or a
        // leading letter gives 0.
        v.taxType = l.prdExt5.left(1).toInt();
        l.amount = lib::LineAmount(bill_.docId, v, taxOnMrp);
        values.push_back(v);
        lines_.push_back(l);
    }

    rd.Close();
    ReadProducts(unitIds);

    party_ = ReadBillParty(std::int32_t(Sp("Act1Id").toInt()));

    // What the bill's voucher posted; a bill without one (it posts nothing) by its rows.
    auto posted = s.cnYear.OpenRecordset(
        QStringLiteral("Select f.DocAmt from MdlsDefM m join File1 f on f.File1Id = m.EngnFrTrnId "
                       "where m.MdlId = ? and m.EngnId = 1 and m.MdlFrTrnId = ? order by m.MdlDefMId"),
        {kTradeDocModule, bill_.spId});
    // The earliest link wins when there are several. The return skips the rest, so anything needed
    // for every bill must be set above this point.
    if (!posted.EOF_()) {
        net_ = posted[0].toDouble();
        return;
    }
    lib::BillCharges c;
    c.discVal = SpNum("DiscVal");
    c.addOthVal = SpNum("AddOthVal");
    c.lessOthVal = SpNum("LessOthVal");
    c.taxVal = SpNum("STaxVal");
    c.fgVal = SpNum("TOTVal");
    // The round-off is added last, on top of the computed net: 1249.60 with a RoundUp of 0.40
    // gives 1250.00.
    net_ = lib::BillNet(lib::BillGross(bill_.docId, values, taxOnMrp), c) + SpNum("RoundUp");
}

} // namespace printing::pharma
