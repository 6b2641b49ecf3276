#pragma once
// A merge of another data folder's company year, or an import of the earlier edition's, into
// the open company and year: the run context the copying routines share, the master routines
// (matched by name, added when missing) and the run itself.
//
// A run is one transaction on the open year file with the company master file attached
// (lib::BeginCompanySave): a run ended anywhere leaves the open company as it was. Each row a
// routine adds (each document, for the document routines) is a savepoint of its own: a row
// that fails is rolled back alone, named in the log with its reason and not counted.
//
// Names are matched trimmed of blanks at both ends and upper-cased, within the open company
// where the table has a company column; a name is always a bound value. The look-ups are read
// once per run into memory and kept up to date as rows are added: the run holds the write
// lock, so nothing else changes them meanwhile.

#include "lib/Result.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace datatransfer {

// The two windows of the run, "Merge" and "Import Data From Tarvelo 1.0": one frame, their
// differences as data.
enum class TransferVariant { Merge, Import };

struct VariantTexts {
    QString form;            // the window's registered name
    QString caption;
    QString logFile;         // in the program folder
    QString picker;          // the source picker's name
    QString catalogueModules;   // the DocIdDef modules of a trade or stock kind
    QString done;            // the word a finished run ends with
};
const VariantTexts& TextsOf(TransferVariant variant);

// The source company year: the folder (one for every file of a run) and the ids chosen in the
// picker.
struct TransferSource {
    QString folder;
    std::int16_t compId = 0;
    std::int16_t yearId = 0;
    QString label;   // lblCompName: the company's name and the year's dates
};

// One document kind of the run's document phase, in the run's order.
struct DocStep {
    const char* box;        // the check box's object name
    const char* caption;    // its caption
    const char* status;     // printed in the status box while it runs
    const char* typeCode;   // DocIdDef type of a trade or stock kind; nullptr for the others
    const char* voucherIds; // the quoted DocIds of a voucher kind; nullptr for the others
    const char* routine;    // the routine that copies the kind
    const char* logLabel;   // the log line's text before the count
};
inline constexpr int kDocSteps = 18;
const std::array<DocStep, kDocSteps>& DocSteps();
// The first voucher step: the log's "Accounts" heading stands before it.
inline constexpr int kFirstVoucherStep = 11;

// What a run copies: the masters and the ticked document kinds (in DocSteps() order).
struct TransferChoice {
    bool masters = false;
    std::array<bool, kDocSteps> docs{};
};

class TransferRun;
class SourceColumns;
// A document routine of the document phase, called with the run context set for its kind.
using DocumentRoutine = std::function<void(TransferRun&)>;
// Makes the routine of that name (MergeTradeDocs, MergeVouchers ...) the one the document
// phase calls in place of the program's own (an empty routine puts the program's own back).
void SetDocumentRoutine(const QString& name, DocumentRoutine routine);

class TransferRun {
public:
    // target: the open year connection with the company master file attached as "Mst";
    // srcMaster: the source company's master file, opened read-only.
    TransferRun(TransferVariant variant, db::Connection& target, db::Connection& srcMaster, std::int16_t srcCompId);
    ~TransferRun();
    TransferRun(const TransferRun&) = delete;
    TransferRun& operator=(const TransferRun&) = delete;

    const TransferVariant variant;

    // The run context.
    db::Connection& cnTarget;
    db::Connection& cnSrcMaster;
    db::Connection* cnSrcSystem = nullptr;
    db::Connection cnSrcYear;
    std::int16_t intSrcCompId = 0;
    std::int16_t intSrcYearId = 0;
    QString strAppPath;          // the source folder
    QDate dtSrcFrDt, dtSrcToDt;
    QString strDocType;
    QString strDocIds;
    long lngMrgCount = 0;
    QStringList log;             // the lines of KMerge.log / KImp.log
    int refused = 0;             // rows not written (each named in the log)
    // Master rows the run wrote (a row rolled back afterwards included): with none, the year
    // file's copies of the masters and the shared lists have nothing new to follow.
    long masterRowsAdded = 0;

    // The window's status box, first progress bar (value, maximum) and second one (value,
    // maximum, shown).
    std::function<void(const QString&)> status;
    std::function<void(int, int)> progress1;
    std::function<void(int, int, bool)> progress2;

    // The master routines.
    void ImpAccountGroup();
    void ImpAccount();
    void ImpTerm();
    void ImpUnit();
    void ImpProductField();
    void ImpProduct();
    void ImpLocation();
    void ImpGodown();
    void ImpCostCenter();
    void ImpNatureOfRemoval();
    void ImpConsigneeCategory();
    void ImpPackType();
    void ImpCountry();
    void ImpState();
    void ImpCity();
    void ImpSpField();
    void ImpStore();

    // The product's groups and name parts in the open company, added when missing; 0 for a
    // source id of 0 or less.
    std::int64_t ImpPrdSubGroup(std::int64_t srcId);
    std::int64_t ImpPrdMainGroup(std::int64_t srcId);
    std::int64_t ImpPrdPart(std::int64_t srcId, int part);

    // Runs the master routines of the variant, in their order.
    void RunMasters();
    // The document phase: every ticked kind, with its log line.
    void MergeDocuments(const std::array<bool, kDocSteps>& ticked);
    void ImportDocuments(const std::array<bool, kDocSteps>& ticked) { MergeDocuments(ticked); }

    // The open company's key of the row whose name the source row (by its key) has; 0 when
    // either is missing. table: ActMst, UnitMst, GdnMst ... as in the source.
    std::int64_t Translate(const QString& table, const db::Value& srcKey);
    // The source row's name by key ("" when none).
    QString SourceName(const QString& table, const db::Value& srcKey);
    // The open company's key of a name (0 when none).
    std::int64_t TargetKey(const QString& table, const QString& name);

    // The documents of the source year a run copied, or found already there: source key ->
    // key in the open year (SP, SF1 and File1 keys). A copied document whose LinkId names a
    // source document not copied yet waits in linkWanted (that source key -> its own new SPId).
    std::map<std::int64_t, std::int64_t> spKeys, sf1Keys, file1Keys;
    std::multimap<std::int64_t, std::int64_t> linkWanted;

    // Counts of the product step: main groups, sub groups, parts 1 to 5.
    std::array<long, 7> productCounts{};

    // Upper-cased and trimmed of blanks at both ends, as the look-ups compare names.
    static QString NameKey(const QString& name);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    friend struct Impl;
    void mergeTable(const QString& routine);
    void addProduct(const std::vector<db::Value>& row, const SourceColumns& columns);
    void productChildren(std::int64_t srcPrdId, std::int64_t newPrdId);
    // Writes one row, in a savepoint when it takes more than one statement (the engine undoes a
    // single statement that fails whole); false (the row named in the log) when it failed.
    bool writeRow(const QString& what, const std::function<void()>& write, bool savepoint = true);
    // Writes rows 0 to count - 1 (write(i)) in one savepoint. When one fails, the savepoint is
    // undone with what was counted and logged meanwhile, and the rows are written again one
    // at a time (writeRow, what(i) naming each), so a row that fails is left out alone as
    // ever: a savepoint copies every page its rows touch, and one a row costs as much as the
    // row.
    void writeRows(std::size_t count, const std::function<void(std::size_t)>& write,
                   const std::function<QString(std::size_t)>& what);
    // A row added to a master table: a SQL statement built once per table.
    const QString& insertSql(const QString& table, const QStringList& columns);
    // The name of the open company's row of the table (ActMst or PrdMst) whose code column
    // holds the code, compared as the column compares it; none when no row has it.
    std::optional<QString> codeHolder(const QString& table, const QString& codeColumn, const QString& code);
    // A row the routine added with that code.
    void codeAdded(const QString& table, const QString& code, const QString& name);
};

// What a whole run left.
struct TransferOutcome {
    QString logPath;
    int refused = 0;
};

// The whole run from the window's "&Ok": checks the source files first (each refusal a box
// naming the file and the fault, nothing written), runs the masters and the document phase in
// one transaction, commits, puts the log in place, reads the shared lists again and brings the
// year file's copies of the masters up to date. status and the progress callbacks are the
// window's.
struct TransferProgress {
    std::function<void(const QString&)> status;
    std::function<void(int, int)> progress1;
    std::function<void(int, int, bool)> progress2;
};
lib::Result<TransferOutcome> RunTransfer(TransferVariant variant, const TransferSource& source,
                                         const TransferChoice& choice, const TransferProgress& progress = {});

// The box a finished run ends with: that it is done, and the log with its full path (with the
// rows that could not be copied, when there are any).
QString TransferDoneText(TransferVariant variant, const TransferOutcome& outcome);

// Checks that the source folder's files open and hold what the run reads: QNSYSDB.mdb with
// NewMst and OldMst, the company's master file, and the year file its OldMst row names (a bare
// file name of the folder). The refusal names the file and the fault. system, master: the
// connections the system database and the master file are checked on, left open on them
// read-only for the run.
lib::Result<> CheckSource(const TransferSource& source, db::Connection& system, db::Connection& master);

// "Please select year." and the other texts of the run.
QString YearLine(const QDate& from, const QDate& to);   // " (From 01-Apr-2025  To 31-Mar-2026)"

} // namespace datatransfer
