#pragma once
// The accounting vouchers entered on their own: receipt (67), payment (68), journal (69),
// debit note (70), credit note (71), cash deposit in bank (62) and cash withdrawal from bank
// (63). One document for all: a header account on one side against lines on the other; what
// each form does differently is the row of its table (VoucherForm), never a branch on the
// form's name. The cash forms' header is a bank and their one line the cash account, for the
// amount typed; the deposit also keeps the notes and coins paid in (File4).
//
// The document is plain data; the rules below take a typed code, name or amount onto it or
// refuse it with the form's box (nothing changed then). Look-ups read the company's accounts
// by code or name (trimmed, any case, bound) and throw db::DbError on a failed read.

#include "lib/AccountLookup.h"
#include "lib/Result.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace vouchers {

enum class VchType { Receipt, Payment, Journal, DebitNote, CreditNote, CashDeposit, CashWithdrawal };

// The cash account every cash voucher's line is posted to.
inline constexpr std::int32_t kCashActId = 1;

inline const QString kDebit = QStringLiteral("1");
inline const QString kCredit = QStringLiteral("2");

// What each voucher form does differently.
struct VoucherForm {
    VchType type;
    int docId;
    const char* formName;         // the window's registered name
    QString caption;
    QString headerSide;           // "1" / "2"; "" for the journal (the side chosen in cmbCrDr)
    bool receiptGrid;             // 9 columns, no under account; else 12
    lib::GroupTypes headerTypes;  // the accounts the header takes
    bool cheque;                  // cheque number and date (opened for a BANK header)
    bool drawnBank;               // the drawn-on bank and the paying-in list
    bool amountBox;               // txtAmt: the amount the lines must make up
    bool headerBillWise;          // the header account goes to the bill-wise service
    bool lineOnce;                // an account stands on one line only
    bool underByNamePers;         // an under account picked by name may be personal
    bool costOneByName;           // a balance picked by name is that of cost centre 1
    bool costOneHeader;           // the header balance is that of cost centre 1
    bool salesLink;               // made from a sales bill (receipt, journal)
    bool commLink;                // made from a commission entry (payment)
    bool cash;                    // one cash line for the amount against a bank; no bill-wise
    bool notes;                   // the notes and coins paid in (File4)
    QString headerCaption;        // "Received By Account :"
    QString nameCaption;          // grid column 2
    QString amountCaption;        // grid column 4 (the journal's on the credit side)
    QString noLineText;           // a voucher without lines
    QString savedText;
    QString busyText;             // another user holds the data
};

const VoucherForm& FormOf(VchType type);
// The form of a document type (67 to 71); the receipt's for any other.
const VoucherForm& FormOfDoc(int docId);

// One denomination paid in: a note of `note` rupees (kCoins: the coins) and how many, or for
// the coins their rupee amount.
struct NoteLine {
    static constexpr double kCoins = -1;
    double note = 0;
    double nos = 0;
    bool Coins() const { return note == kCoins; }
    double Amount() const { return Coins() ? nos : note * nos; }
};

// The denominations of the company (NoteMst, highest first), each with 0. Throws db::DbError.
std::vector<NoteLine> NoteLines();
// The denominations a deposit's edit adds: every NoteMst one the lines lack, after them, with 0.
void CompleteNotes(std::vector<NoteLine>& notes);
// The sum of the denominations' amounts, rounded to paise.
double NotesTotal(const std::vector<NoteLine>& notes);

// One line of the grid.
struct VoucherLine {
    QString code;          // as typed, or the stored code when picked by name
    QString name;          // as typed when picked by name, else the stored name
    QString balance;       // FmtDrCr of the closing balance when the account was chosen
    double amount = 0;
    QString underCode, underName, underBalance;
    std::int32_t actId = 0;        // the line account (the personal account of a split line)
    std::int32_t underActId = 0;   // the control account it is posted to (0 none)
    QString grpType;               // the line account's group type ("PERS" for a split line)
    double loaded = 0;             // the amount as shown from the files
    // The account the line is posted to.
    std::int32_t PostedId() const { return underActId != 0 ? underActId : actId; }
};

struct VoucherHeader {
    QString docPref;               // as typed
    std::int32_t docNo = 0;
    QDate docDate;
    std::int32_t actId = 0;        // txtActCode's tag
    std::int32_t grpId = 0;        // cmbActName's tag
    QString code, name;
    QString side = kCredit;        // the journal's side chosen in cmbCrDr
    double amount = 0;             // txtAmt
    QString rmk;
    QString chqNo;
    QDate chqDate;
    std::int32_t drawnBank = 0;
    int bankList = 0;              // cboBnkList: 1 to 3, 0 none
    QString storedExt;             // File1Ext as stored (its second character on is kept)
    std::int32_t costId = 0;       // CboCost's item data; 0 none selected
    std::int32_t linkId = 0;       // the journal's File1.LinkId
};

// The document the voucher was made from, as shown.
struct VoucherLinks {
    std::int32_t mdlDefMId = 0;
    std::int32_t linkSpId = 0;     // receipt, journal: the sales bill
    QString linkBillNo;
    std::int32_t commEntId = 0;    // payment: the link row's MdlFrTrnId
    std::int32_t linkMdlId = 0;    // payment: the link row's MdlId (17 a commission entry)
    QString commDate;              // dd/MM/yyyy
    bool Linked(VchType type) const;
};

// The cheque date a bank voucher proposes: the voucher's own date, and that date again each time
// it changes, until the voucher has a cheque date of its own (typed by the clerk, or stored and
// shown).
class ChequeDateProposal {
public:
    // A new proposal: the voucher's date, followed from now on.
    QDate Propose(const QDate& voucherDate)
    {
        follows_ = true;
        return voucherDate;
    }
    // The voucher's date became `date`: the cheque date that follows it; none once the voucher
    // has its own.
    std::optional<QDate> VoucherDateChanged(const QDate& date) const
    {
        return follows_ ? std::optional<QDate>(date) : std::nullopt;
    }
    // The voucher has its own cheque date: it stays whatever the voucher's date becomes.
    void Keep() { follows_ = false; }
    bool Follows() const { return follows_; }

private:
    bool follows_ = true;
};

struct Voucher {
    VchType type = VchType::Receipt;
    VoucherHeader h;
    std::vector<VoucherLine> lines;
    VoucherLinks links;
    std::vector<NoteLine> notes;   // the deposit's denominations

    const VoucherForm& Form() const { return FormOf(type); }
    QString HeaderSide() const;
    QString LineSide() const;
    // The sum of the lines' amounts.
    double Total() const;
    // The lines' amount column as captioned: the journal's names the side of its lines.
    QString AmountCaption() const;
};

// A voucher made from another document (VoucherLinks), before it is changed. A journal made
// from a sales bill is not edited: "Can't Edit. This voucher is entered from Sales Bill '...'".
lib::Result<> LinkedEditRefusal(const Voucher& v);
// The warning an opened edit shows on a voucher made from a sales bill or a commission entry
// ("": none).
QString LinkedEditWarning(const Voucher& v);
// The question a delete asks first on a voucher made from a sales bill or another document,
// "... Continue Process?" ("": none, the delete goes on).
QString LinkedDeleteQuestion(const Voucher& v);

// What the form knows of the saved voucher in hand.
struct VoucherState {
    std::int32_t file1Id = 0;
    bool isNew = true;
    std::int32_t oldActId = 0;
    QString oldSide;
    QDate oldDate;
    double oldTotal = 0;
    QString oldPref;               // the stored prefix and number: a saved voucher's identity
    std::int32_t oldNo = 0;
    QByteArray mark;               // the stored voucher as loaded (VoucherMark); empty: not compared
};

// --- boxes ---
inline const QString kValidationMessage = QStringLiteral("Validation Message");
inline const QString kValidationMessageLower = QStringLiteral("Validation message");
inline const QString kValidationMessageSmall = QStringLiteral("validation Message");

// The check before the save (CheckVoucher from its second step; the window fits the date into
// the year first): the header account, the cheque of a BANK header (the cheque number, date
// and drawn-on bank of any other header emptied), the amount box, the lines and their amounts. The cash
// forms: the bank, the amount, then the deposit's notes (a total other than 0 must be the
// amount) or the withdrawal's cheque number. A refusal names the control that takes the focus.
lib::Result<> CheckVoucher(Voucher& v);

// The group type of an account, trimmed and upper-cased ("" none).
QString GroupType(std::int32_t actId);
// The closing balance text of an account on the date in a cost centre (0: every one).
QString BalanceText(std::int32_t actId, const QDate& date, std::int32_t costId);

// The header account by code or by name. An empty code changes nothing; an empty name clears
// the header account. Refused: "There is no Account with this code!" / "...name!", and an
// account that stands on a line: "Account Name already selected.".
lib::Result<> HeaderByCode(Voucher& v, const QString& code);
lib::Result<> HeaderByName(Voucher& v, const QString& name);
// The header's balance as the form shows it (cost centre 1 in the credit note).
QString HeaderBalance(const Voucher& v);

// The line accounts of line `index` (lines.size(): a new line). An empty code or name empties
// the line's account (the window then removes the line). Refused: an unknown account, the
// header's account, the account of another line where the form takes one line per account.
lib::Result<> LineByCode(Voucher& v, std::size_t index, const QString& code);
lib::Result<> LineByName(Voucher& v, std::size_t index, const QString& name);
// The under (control) account of a personal line (12-column forms).
lib::Result<> UnderByCode(Voucher& v, std::size_t index, const QString& code);
lib::Result<> UnderByName(Voucher& v, std::size_t index, const QString& name);
// The amount typed: 0 refused.
lib::Result<> LineAmount(Voucher& v, std::size_t index, const QString& text);
// The check of a row left: an account needs an amount above 0, a personal line an under account.
lib::Result<> CheckGridRow(const Voucher& v, const VoucherLine& line);

// A cash voucher's one line: the cash account for the amount typed (none for no amount).
void SetCashLine(Voucher& v);

// The amount in words printed with the voucher: "Rupees ... Only".
QString AmountInWords(double total);

} // namespace vouchers
