#pragma once
// The frame every pharma text bill layout prints in, and what the layouts read of a saved bill.
// A layout makes one PharmaBill per print (so nothing of an earlier print is left over), opens
// it with its page file and the document types it has sections for, writes its sections
// through the pager and sends:
//
//   PharmaBill b(bill);
//   if (!b.Open(QStringLiteral("Bill8X6.txt"), {93, 210}))
//       return false;                       // its box was shown, nothing written
//   b.pager().SetFixedLines(...); ... sections ...
//   return b.Send();
//
// Open refuses in this order, each with its box and before the page file is touched: no Frmt1
// row of the type ("Printing format margin is not defined."), no SP row ("Bill is deleted by
// somebody."), a type the layout has no sections for. The bill's lines are all read and built
// before the page file is made: a line that cannot be built ends the print with one box.

#include "platform/db/Value.h"
#include "printing/pharma/PharmaLayouts.h"
#include "printing/text/TextPage.h"
#include "printing/text/mdlTextPrint.h"
#include "printing/text/TextPrintJob.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace printing::pharma {

// The printer's control bytes: double width on, condensed on, condensed off.
inline const QString SO = QString(QChar(14));
inline const QString SI = QString(QChar(15));
inline const QString DC2 = QString(QChar(18));

// Fields of a line: the text cut or padded left-aligned, right-aligned or centred.
QString L(int width, const QString& text);
QString R(int width, const QString& text);
QString C(int width, const QString& text);
inline QString B(int n) { return QString(qMax(n, 0), QLatin1Char(' ')); }
inline QString Rule(char c, int n) { return QString(qMax(n, 0), QLatin1Char(c)); }
// An amount with two decimals, no thousands separator.
QString N(double value);
// A stored date as "dd/MM/yyyy"; "" for none.
QString D(const db::Value& date);

// One SPDet row of the bill with its product and unit names and its amount.
struct BillLine {
    int srNo = 0;
    std::int32_t prdId = 0;
    double qty = 0, qty1 = 0, rate = 0, mrpRate = 0;
    double disc1Val = 0, disc3Val = 0, exPUnit = 0, exRate = 0;
    double disc1Rate = 0;
    QString batch, expiry;     // RgEntNo, RgPgNo as stored ("" for Null)
    QString prdName, unitSName;
    QString unitName;          // UnitMst.UnitName
    bool hasProduct = false;   // its PrdMst row exists
    QString parts[5];          // PrdName1 to PrdName5 of the product's parts ("" for none)
    QString prdExt5;
    std::int32_t lnkTrnId = 0;
    QString lnkDocNo;
    double amount = 0;         // lib::LineAmount of the bill's type
};

// The running totals of the item lines printed so far; never reset at a page turn.
struct RunningTotals {
    double qty = 0, free = 0, amount = 0;
    void Add(const BillLine& line)
    {
        qty += line.qty;
        free += line.qty1;
        amount += line.amount;
    }
};

// The product's name of its parts: PrdName1, "-" + PrdName2, "-" + PrdName3 (and "-" + PrdName5
// with allParts), a part left out when empty unless `keepEmpty`.
QString PartsName(const BillLine& line, bool keepEmpty, bool withPart5 = false);
// The first `n` characters of the manufacturer (PrdName4).
inline QString Maker(const BillLine& line, int n) { return line.parts[3].left(n); }
// An expiry stored as "dd/MMM/yyyy" in the given date format ("" for none).
QString ExpiryAs(const QString& stored, const QString& format);

// The bill's party: its account name and, when it has one, its ActDet row.
struct BillParty {
    std::int32_t actId = 0;
    QString name;
    bool hasDet = false;
    QString add1, add2, add3, city, pin, phone;
    QString bstNo, cstNo, exRegNo;
    bool cash = false;         // its group is of the type CASH
};

// The account's name, its ActDet row and whether its group is of the type CASH. Throws
// db::DbError.
BillParty ReadBillParty(std::int32_t actId);

// [DC2], the company name centred for double width over 78 columns, [DC2].
QString CentredCompanyName(const QString& name);
// "CASH TAX INVOICE" for a party of a CASH group, else "CREDIT TAX INVOICE", double width.
QString InvoiceTitle(const BillParty& party);

// The net of a saved bill as its print shows it (PharmaBill::Net); none without its SP row.
// Throws db::DbError.
std::optional<double> SavedNet(const BillToPrint& bill);

class PharmaBill {
public:
    explicit PharmaBill(const BillToPrint& bill);
    ~PharmaBill();
    PharmaBill(const PharmaBill&) = delete;
    PharmaBill& operator=(const PharmaBill&) = delete;

    // The checks, the bill's rows and the page file in the print folder; false after a box.
    // A layout without margins (withMargins false) reads no Frmt1 row.
    bool Open(const QString& fileName, std::initializer_list<int> types, int pageLength = kTextPageLines,
              bool withMargins = true);
    // The page file goes into this folder instead of the print folder (before Open).
    void UseFolder(const QString& folder) { folder_ = folder; }
    // Closes the page file and sends it to the company's text printer; false after a box.
    bool Send();

    int DocId() const { return bill_.docId; }
    std::int32_t SpId() const { return bill_.spId; }

    // A column of the SP row (Null for a column the table lacks).
    const db::Value& Sp(const char* column) const;
    QString SpText(const char* column) const { return Sp(column).toString(); }
    double SpNum(const char* column) const { return Sp(column).toDouble(); }
    // DocPref + DocNo.
    QString DocNoText() const;

    const std::vector<BillLine>& Lines() const { return lines_; }
    const BillParty& Party() const { return party_; }
    const Margins& margins() const { return margins_; }

    // The sum of the line amounts.
    double Gross() const;
    // The bill's net as saved: what its voucher posted (File1.DocAmt), or, without one, the
    // lines' net (lib::BillNet) with the round-off. Never rounded again.
    double Net() const { return net_; }
    // The net in words (mode 0).
    QString NetWords() const;
    // The round-off the net holds (SP.RoundUp).
    double RoundOff() const { return SpNum("RoundUp"); }
    // The footer line after the net: `lead` + `label` + the round-off right in `width` columns
    // when the net holds one, so the printed figures add up to the net; else `otherwise` (the
    // layout's own rule). The footer keeps its count of lines either way.
    QString RoundOffOr(const QString& lead, const QString& label, int width, const QString& otherwise) const
    {
        return RoundOff() != 0 ? lead + label + R(width, N(RoundOff())) : otherwise;
    }

    TextPager& pager() { return *pager_; }
    TextPrintJob& job() { return job_; }
    // Writes a line outside the item area.
    void Out(const QString& line = QString()) { job_.Line(line); }

    // The pages of an invoice: its heading, the item lines (each followed by its name's
    // continuation lines), empty lines to the end of the last page's item area, the footer;
    // a full page ends with the page-end block and the bottom margin, the next starts with
    // the top margin, the heading and the brought-forward line. `fixedLines` are the heading's
    // and footer's lines (the margins are counted already).
    struct Sections {
        int fixedLines = 0;
        std::function<void()> head;
        std::function<QStringList(const BillLine&)> item;
        std::function<void()> pageEnd;
        std::function<QString()> broughtForward;
        std::function<void()> foot;
    };
    // Prints the invoice's pages and sends them; false after a box.
    bool PrintInvoice(const Sections& sections);
    const RunningTotals& Totals() const { return totals_; }

    // The box of a document type the layout has no sections for.
    static const char* const kTypeRefused;

private:
    friend std::optional<double> SavedNet(const BillToPrint& bill);
    bool ReadSpRow();
    void ReadBill();
    void ReadProducts(const std::vector<std::int32_t>& unitIds);

    BillToPrint bill_;
    QString folder_;
    Margins margins_;
    std::map<QString, db::Value> sp_;
    std::vector<BillLine> lines_;
    BillParty party_;
    double net_ = 0;
    RunningTotals totals_;
    TextPrintJob job_;
    std::unique_ptr<TextPager> pager_;
};

} // namespace printing::pharma
