// The document phase of a transfer: each ticked kind in the run's order, its DocIds from the
// program's own catalogue, its routine and its log line.
#include "datatransfer/TransferDocs.h"
#include "datatransfer/TransferRun.h"

#include "lib/AppState.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QHash>

namespace datatransfer {

// The position of a row matters to MergeDocuments: ticked[i] belongs to row i, and
// kFirstVoucherStep is compared with the same i, so a row inserted or moved shifts both. A row
// with a type code gets its DocIds from CatalogueIds. One with a ready list hands it over as it
// stands, quotes included. A row with neither leaves strDocType and strDocIds untouched.
const std::array<DocStep, kDocSteps>& DocSteps()
{
    static const std::array<DocStep, kDocSteps> steps = {{
        {"ChDC", "Delivery Challan", "Dellivery Challan", "DLCH", nullptr, "MergeDcGrn", "Delivery Challan Merged : "},
        {"ChGRN", "GRN", "GRN", "MRNS", nullptr, "MergeDcGrn", "GRN Merged : "},
        {"ChSale", "Sales", "Sales Bill", "SALE", nullptr, "MergeTradeDocs", "Sales Invoice Merged : "},
        {"ChPur", "Purchase", "Purchase Voucher", "PURC", nullptr, "MergeTradeDocs", "Purchase Voucher Merged : "},
        {"ChSalRet", "Sales Return", "Sales Return", "SLRT", nullptr, "MergeTradeDocs", "Sales Return Merged : "},
        {"ChPurRet", "Purchase Return", "Purchase Return", "PRRT", nullptr, "MergeTradeDocs", "Purchase Return Merged : "},
        {"ChOpBal", "Opening Balance", "Opening Balance", nullptr, nullptr, "MergeOpBal", "Opening Balance Merged : "},
        {"ChOpStk", "Opening Stock", "Opening Stock", nullptr, nullptr, "MergeOpStk", "Opening Stock Merged : "},
        {"ChQuot", "Quotation", "Quotation", nullptr, nullptr, "MergeQuotations", "Quotation Stock Merged : "},
        {"ChExStk", "Excess of Stock", "Excess of Stock", "EXST", nullptr, "MergeStkAdj", "Excess of Stock Merged : "},
        {"ChShStk", "Shortage of Stock", "Shortage of Stock", "SHST", nullptr, "MergeStkAdj", "Shortage of Stock Merged : "},
        {"ChCashDep", "Cash Deposit", "Cash Deposit", nullptr, "'62'", "MergeCashDeposit", "Cash Deposit Merged : "},
        {"ChCashWi", "Cash Withdrawal", "Cash Withdrawal", nullptr, "'63'", "MergeCashWithdrawal", "Cash Withdrawal Merged : "},
        {"ChReceipt", "Receipt Voucher", "Receipt Voucher", nullptr, "'15', '67'", "MergeVouchers", "Receipt Voucher Merged : "},
        {"ChPayment", "Payment Voucher", "Payment Voucher", nullptr, "'16', '68'", "MergeVouchers", "Payment Voucher Merged : "},
        {"ChJV", "JV", "Journal Voucher", nullptr, "'64', '69'", "MergeVouchers", "JV Merged : "},
        {"ChDr", "Debit Note", "Debit Note", nullptr, "'65', '70'", "MergeVouchers", "Debit Note Voucher Merged : "},
        {"ChCr", "Credit Note", "Credit Note", nullptr, "'66', '71'", "MergeVouchers", "Credit Note Merged : "},
    }};
    return steps;
}

namespace {

// Holds the routines set through SetDocumentRoutine, by name. The map is a local static, so it
// exists from the first call on, even a call made while other statics are still being built.
QHash<QString, DocumentRoutine>& Routines()
{
    static QHash<QString, DocumentRoutine> routines;
    return routines;
}

// The DocIds of a trade or stock kind in the program's own catalogue, joined with ",".
QString CatalogueIds(TransferVariant variant, const QString& code)
{
    lib::AppState& s = App::state();
    // Opened only when the shared connection is closed. It must live as long as cn, which may
    // point to it, and being declared before the recordset it is destroyed after it.
    db::Connection own;
    db::Connection* cn = &s.cnDatSet;
    if (!cn->IsOpen()) {
        own.OpenReadOnly(s.strDatSetPath.isEmpty() ? sys::InProgramFolder(QStringLiteral("QNDATSet1.mdb"))
                                                   : s.strDatSetPath);
        cn = &own;
    }
    // The merge matches the first four kinds' codes trimmed and the others as they stand.
    static const QStringList trimmed{QStringLiteral("DLCH"), QStringLiteral("MRNS"), QStringLiteral("SALE"),
                                     QStringLiteral("PURC")};
    // In a merge SALE is compared with UCASE(TRIM(DocType)), so a catalogue entry " sale "
    // matches, while EXST is compared with DocType as stored. An import trims and uppercases the
    // column for both.
    const bool trim = variant == TransferVariant::Import || trimmed.contains(code);
    const QString modules = variant == TransferVariant::Merge ? QStringLiteral("MdlId = 20")
                                                              : QStringLiteral("(MdlId = 2 or MdlId = 6)");
    // arg() puts in fixed text only; the code itself is bound as a parameter. DocIds 4 and 9 give
    // "4,9". No row gives an empty string, on which MergeDocuments skips the routine.
    auto rs = cn->OpenRecordset(QStringLiteral("select DocId from DocIdDef where %1 = ? and %2 order by DocId")
                                    .arg(trim ? QStringLiteral("UCASE(TRIM(DocType))") : QStringLiteral("DocType"),
                                         modules),
                                {code});
    QStringList ids;
    for (; !rs.EOF_(); rs.MoveNext())
        ids << rs[0].toString();
    return ids.join(QLatin1Char(','));
}

} // namespace

// An empty function takes the entry out, and MergeDocuments then falls back to BuiltInRoutine for
// that name. The map belongs to the process and not to a run, so a routine set here also serves
// later runs until it is removed.
void SetDocumentRoutine(const QString& name, DocumentRoutine routine)
{
    if (routine)
        Routines().insert(name, std::move(routine));
    else
        Routines().remove(name);
}

// The routines read the source year through cnSrcYear, which is opened here unless the caller has
// done so, and closed at the end in either case. While it is not open no routine runs, yet a
// ticked kind still gets its log line, with a count of 0.
void TransferRun::MergeDocuments(const std::array<bool, kDocSteps>& ticked)
{
    if (cnSrcSystem && cnSrcSystem->IsOpen()) {
        auto rs = cnSrcSystem->OpenRecordset(
            QStringLiteral("select OldFrDt, OldToDt, DbName from OldMst where NewId = ? and OldId = ?"),
            {intSrcCompId, intSrcYearId});
        // Without a row the source dates keep the values they had and the year file is not opened
        // here.
        if (!rs.EOF_()) {
            dtSrcFrDt = rs[0].toDate();
            dtSrcToDt = rs[1].toDate();
            const QString name = rs[2].toString();
            // The check of the source made sure the name is a bare file name of the folder.
            if (!cnSrcYear.IsOpen() && sys::IsBareFileName(name))
                cnSrcYear.OpenReadOnly(QDir(strAppPath).filePath(name));
        }
    }
    for (int i = 0; i < kDocSteps; ++i) {
        // This stands before the test of the tick, so the heading is logged even when no voucher
        // kind is ticked.
        if (i == kFirstVoucherStep)
            log << QString() << QStringLiteral("Accounts");
        if (!ticked[std::size_t(i)])
            continue;
        const DocStep& step = DocSteps()[std::size_t(i)];
        // Opening stock reports its status after its routine has run; the other kinds report
        // before.
        const bool statusAfter = QLatin1String(step.routine) == QLatin1String("MergeOpStk");
        if (status && !statusAfter)
            status(QString::fromLatin1(step.status));
        // The log line below prints this shared counter, so it is cleared for each ticked kind;
        // otherwise a kind whose routine is skipped would show the count of the one before.
        lngMrgCount = 0;
        DocumentRoutine routine = Routines().value(QString::fromLatin1(step.routine));
        if (!routine)
            routine = BuiltInRoutine(QString::fromLatin1(step.routine));
        bool run = true;
        if (step.typeCode) {
            strDocType = QString::fromLatin1(step.typeCode);
            strDocIds = CatalogueIds(variant, strDocType);
            run = !strDocIds.isEmpty();
        } else if (step.voucherIds) {
            strDocIds = QString::fromLatin1(step.voucherIds);
        }
        if (run && routine && cnSrcYear.IsOpen())
            routine(*this);
        if (status && statusAfter)
            status(QString::fromLatin1(step.status));
        log << QString::fromLatin1(step.logLabel) + QString::number(lngMrgCount);
    }
    if (cnSrcYear.IsOpen())
        cnSrcYear.Close();
}

} // namespace datatransfer
