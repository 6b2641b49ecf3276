/*
 * Gives the documents of a class consecutive numbers and copies the new prefix and number to the
 * rows that repeat them. RunRenumbering holds the shared sequence: read the documents, look up
 * their links, park the numbers, write the final ones. ReNumSP and ReNumFile1 supply the find and
 * apply steps, which differ between the SP and File1 tables. ClassDocIds and PrefixesInUse provide
 * the type ids and prefixes a request is built from, and ChkStartNo tests the typed start number.
 */
#include "accounts/billwise/Renumbering.h"

#include "lib/LibFun01.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"

#include <vector>

namespace billwise {

// The codes are a quoted, comma-separated list that CodesOf can take apart, so a new entry must
// keep that form, and the array size must grow with it here and in the header.
const std::array<RenumClass, 13> kRenumClasses = {{
    {"Sales Invoice", 1, "'SALE'", false},
    {"Purchase Voucher", 2, "'PURC'", false},
    {"Delivery Challan", 3, "'DLCH'", false},
    {"GRN", 4, "'MRNS'", false},
    {"Sales Return", 5, "'SLRT'", false},
    {"Purchase Return", 6, "'PRRT'", false},
    {"Payment Voucher", 7, "'PMNT', 'PVWP'", true},
    {"Receipt Voucher", 8, "'RCPT', 'RVWP'", true},
    {"Cash Withdrawal", 9, "'CSWT'", true},
    {"Cash Deposit", 10, "'CSDP'", true},
    {"Debit Note", 11, "'DRNT', 'DNWP'", true},
    {"Credit Note", 12, "'CRNT', 'CNWP'", true},
    {"Journal Voucher", 13, "'JRVH', 'JVWP'", true},
}};

namespace {

// Null and blank prefixes compare equal through this expression, as do prefixes that differ only
// in case. A value bound against it must be trimmed and put in capitals too: a stored " ab " is
// compared as "AB".
const QString kPrefixMatch = QStringLiteral("UCASE(TRIM(IFNULL(DocPref, '')))");

// Turns a quoted list into bare codes that can be bound as parameters: "'RCPT', 'RVWP'" is split
// at the comma, loses its blanks and quotes, and gives RCPT and RVWP. An empty text gives an empty
// list.
QStringList CodesOf(const QString& codes)
{
    QStringList out;
    for (QString c : codes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        c = c.trimmed();
        if (c.startsWith(QLatin1Char('\'')) && c.endsWith(QLatin1Char('\'')) && c.size() >= 2)
            c = c.mid(1, c.size() - 2);
        out << c.trimmed().toUpper();
    }
    return out;
}

// A document as it stood before the run. The bill-wise search needs the old prefix and number,
// while the key stays valid as both change.
struct Doc {
    std::int64_t id = 0;
    QString prefix;
    std::int64_t docNo = 0;
};

// What a document's new number goes into besides its own row, found before any number
// changes (a renumbered document may take the old number of one still to come).
struct Links {
    // Zero means that no such record was found; the apply step of ReNumSP then skips that update.
    std::int64_t file1Id = 0;
    std::int64_t sf1Id = 0;
    std::vector<std::int64_t> agA1, agA2;
};

std::vector<std::int64_t> Keys(db::Connection& year, const QString& sql, const db::Params& p)
{
    std::vector<std::int64_t> out;
    for (db::Recordset rs = year.OpenRecordset(sql, p); !rs.EOF_(); rs.MoveNext())
        out.push_back(rs[0].toInt());
    return out;
}

// The bill-wise rows of a document: its type, voucher, number and prefix.
void FindBillWise(db::Connection& year, const RenumRequest& rq, int docId, const Doc& d, Links& l)
{
    // File1Id is part of the match, so the caller must settle l.file1Id before the search. The
    // prefix is normalised to suit kPrefixMatch.
    const db::Params p{rq.newId, rq.oldId, docId, l.file1Id, d.docNo, d.prefix.trimmed().toUpper()};
    const QString where = QStringLiteral(" where NewId = ? And OldId = ? And DocId = ? And File1Id = ? And DocNo = ? "
                                         "And ") + kPrefixMatch + QStringLiteral(" = ?");
    l.agA1 = Keys(year, QStringLiteral("Select AgA1Id from AgA1") + where, p);
    l.agA2 = Keys(year, QStringLiteral("Select AgA2Id from AgA2") + where, p);
}

// Goes by the keys collected earlier, because once other documents have been renumbered the old
// number no longer identifies these rows.
void RenumberBillWise(db::Connection& year, const RenumRequest& rq, const Links& l, std::int64_t n)
{
    for (const std::int64_t id : l.agA1)
        year.Execute(QStringLiteral("Update AgA1 set DocPref = ?, DocNo = ? where AgA1Id = ?"), {rq.newPrefix, n, id});
    for (const std::int64_t id : l.agA2)
        year.Execute(QStringLiteral("Update AgA2 set DocPref = ?, DocNo = ? where AgA2Id = ?"), {rq.newPrefix, n, id});
}

// Renumbers each type of the request: the documents of the chosen and of the new prefix in
// the order asked, their links found first, then each to a number of its own (minus its key),
// then from the start.
template <class Find, class Apply>
lib::Result<int> RunRenumbering(db::Connection& year, const RenumRequest& rq, const QString& table, const QString& key,
                                bool textDocId, const QString& order, const RenumProgress& progress, Find&& find,
                                Apply&& apply)
{
    try {
        db::Transaction tr(year);
        int total = 0;
        for (const int docId : rq.docIds) {
            // DocId is compared as text for File1 and as a number for SP.
            const db::Value docIdValue = textDocId ? db::Value(QString::number(docId)) : db::Value(docId);
            std::vector<Doc> docs;
            // Documents already under the new prefix are read too and share one series with the
            // chosen ones; left out, they could hold numbers this run is about to give. If both
            // prefixes are the same, the second condition adds nothing.
            for (db::Recordset rs = year.OpenRecordset(
                     QStringLiteral("Select %1, DocPref, DocNo from %2 where NewId = ? And OldId = ? And DocId = ? And "
                                    "(%3 = ? Or %3 = ?) order by %4")
                         .arg(key, table, kPrefixMatch, order),
                     {rq.newId, rq.oldId, docIdValue, rq.prefix.trimmed().toUpper(), rq.newPrefix.trimmed().toUpper()});
                 !rs.EOF_(); rs.MoveNext())
                docs.push_back({rs[0].toInt(), rs[1].toString(), rs[2].toInt()});
            // Filled in step with docs, so links[i] belongs to docs[i]. The search goes by the old
            // numbers and must be finished before the first update.
            std::vector<Links> links;
            for (const Doc& d : docs)
                links.push_back(find(docId, d));
            // Parks each document at minus its key. Say documents 40 and 41 have numbers 2 and 1
            // and the start is 1: giving 40 the number 1 at once would clash with 41, but parked
            // at -40 and -41 they leave both numbers free.
            for (const Doc& d : docs)
                year.Execute(QStringLiteral("Update %1 set DocNo = ? where %2 = ?").arg(table, key), {-d.id, d.id});
            // The counter begins again for each type while total runs on: from start 100, types
            // with 3 and 2 documents get 100 to 102 and 100 to 101, and the result is 5.
            std::int64_t n = rq.start;
            for (size_t i = 0; i < docs.size(); ++i) {
                apply(docId, docs[i], links[i], n);
                year.Execute(QStringLiteral("Update %1 set DocPref = ?, DocNo = ? where %2 = ?").arg(table, key),
                             {rq.newPrefix, n, docs[i].id});
                ++n;
                // Progress is reported inside the transaction, so a full count does not yet mean
                // that the numbers are committed.
                if (progress)
                    progress(int(i) + 1, int(docs.size()));
            }
            total += int(docs.size());
        }
        // Reached only after the last type; an exception before this point leaves the finished
        // types uncommitted as well.
        tr.Commit();
        return total;
    } catch (const db::DbError& e) {
        // Only database errors become a refusal; other exceptions pass on to the caller. The error
        // object travels in r.error beside the text.
        const lib::LibError err = lib::LibError::From(e);
        lib::Refusal r = lib::Refuse(QStringLiteral("(ReNumbering) ") + QString::number(err.number) + QLatin1Char(' ') +
                                         err.description,
                                     QStringLiteral("Information Message"), ui::vbInformation);
        r.error = err;
        return lib::Result<int>(0, r);
    }
}

} // namespace

QList<int> ClassDocIds(db::Connection& datSet, const QString& codes)
{
    const QStringList list = CodesOf(codes);
    QList<int> ids;
    // Without codes the IN list would have no marks, so the database is not asked.
    if (list.isEmpty())
        return ids;
    QStringList marks;
    db::Params p;
    for (const QString& c : list) {
        marks << QStringLiteral("?");
        p.push_back(c);
    }
    for (db::Recordset rs = datSet.OpenRecordset(QStringLiteral("Select DocId from DocIdDef where UCASE(TRIM(DocType)) "
                                                                "IN (%1) order by DocId")
                                                     .arg(marks.join(QStringLiteral(", "))),
                                                 p);
         !rs.EOF_(); rs.MoveNext())
        ids << int(rs[0].toInt());
    return ids;
}

QStringList PrefixesInUse(db::Connection& year, const QList<int>& docIds, bool vouchers)
{
    QStringList out;
    if (docIds.isEmpty())
        return out;
    QStringList marks;
    db::Params p;
    for (const int id : docIds) {
        marks << QStringLiteral("?");
        // The bound form follows the table, as in RunRenumbering: text for File1, an integer for
        // SP.
        p.push_back(vouchers ? db::Value(QString::number(id)) : db::Value(id));
    }
    // IFNULL folds null and empty prefixes into a single entry.
    for (db::Recordset rs = year.OpenRecordset(QStringLiteral("Select distinct IFNULL(DocPref, '') from %1 where DocId "
                                                              "In (%2) order by 1")
                                                   .arg(vouchers ? QStringLiteral("File1") : QStringLiteral("SP"),
                                                        marks.join(QStringLiteral(", "))),
                                               p);
         !rs.EOF_(); rs.MoveNext())
        out << rs[0].toString();
    return out;
}

lib::Result<> ChkStartNo(const QString& startText)
{
    if (db::Val(startText) == 0)
        return lib::Refuse(QStringLiteral("Enter Number To Start From."), QStringLiteral("Message"), ui::vbCritical)
            .Focusing("TxtDocNo");
    return {};
}

lib::Result<int> ReNumSP(db::Connection& year, const RenumRequest& rq, const RenumProgress& progress)
{
    const auto find = [&](int docId, const Doc& d) {
        Links l;
        // An EngnId of 2 leads to an SF1 record and 1 to a File1 record. If several rows qualify
        // for the same one, the highest MdlDefMId wins, since later rows overwrite earlier ones.
        for (db::Recordset rs = year.OpenRecordset(QStringLiteral("Select EngnId, EngnFrTrnId from MdlsDefM where "
                                                                  "MdlFrTrnId = ? order by MdlDefMId"),
                                                   {d.id});
             !rs.EOF_(); rs.MoveNext()) {
            // A File1 id counts only if that voucher exists and has the same document type; its
            // DocId is cast because the comparison here is with a number.
            if (rs[0].toInt() == 2)
                l.sf1Id = rs[1].toInt();
            else if (rs[0].toInt() == 1 &&
                     lib::RecExistsOrThrow(year,
                                           QStringLiteral("Select File1Id from File1 where File1Id = ? And "
                                                          "CAST(DocId as INTEGER) = ?"),
                                           {rs[1].toInt(), docId}))
                l.file1Id = rs[1].toInt();
        }
        // Comes after the loop because it matches on l.file1Id; without a voucher it searches for
        // File1Id 0.
        FindBillWise(year, rq, docId, d, l);
        return l;
    };
    const auto apply = [&](int docId, const Doc& d, const Links& l, std::int64_t n) {
        if (l.file1Id > 0)
            year.Execute(QStringLiteral("Update File1 set DocPref = ?, DocNo = ? where File1Id = ?"),
                         {rq.newPrefix, n, l.file1Id});
        // The prefix column is called DocPrefix in SF1, not DocPref as in the other tables here.
        if (l.sf1Id > 0)
            year.Execute(QStringLiteral("Update SF1 set DocPrefix = ?, DocNo = ? where SF1Id = ?"), {rq.newPrefix, n, l.sf1Id});
        // Found by SPId and not by the old number, so these rows need no lookup beforehand.
        year.Execute(QStringLiteral("Update PrdEntDet set DocPref = ?, DocNo = ? where NewId = ? And OldId = ? And "
                                    "SPId = ? And DocId = ?"),
                     {rq.newPrefix, n, rq.newId, rq.oldId, d.id, docId});
        RenumberBillWise(year, rq, l, n);
    };
    // The key breaks ties between documents of the same date, which keeps the order repeatable.
    return RunRenumbering(year, rq, QStringLiteral("SP"), QStringLiteral("SPId"), false, QStringLiteral("DocDate, SPId"),
                          progress, find, apply);
}

lib::Result<int> ReNumFile1(db::Connection& year, const RenumRequest& rq, const RenumProgress& progress)
{
    const auto find = [&](int docId, const Doc& d) {
        Links l;
        // The document is itself the voucher, so its own key is the File1Id to match.
        l.file1Id = d.id;
        FindBillWise(year, rq, docId, d, l);
        return l;
    };
    // Writes just the bill-wise rows, as RunRenumbering updates the File1 row itself.
    const auto apply = [&](int, const Doc&, const Links& l, std::int64_t n) { RenumberBillWise(year, rq, l, n); };
    return RunRenumbering(year, rq, QStringLiteral("File1"), QStringLiteral("File1Id"), true,
                          QStringLiteral("DocDate, File1Id"), progress, find, apply);
}

} // namespace billwise
