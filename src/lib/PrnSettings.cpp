/*
 * Looks up a company's print settings, tests an account's group type, and rounds net amounts. Most
 * lookups take the settings connection and the open company from the shared application state, and
 * SetPrnFolder writes the chosen folder back into it. A template name counts only after
 * TemplateFileExists has found its file, a test GetPrnFrmt and GetPrnFrmtFile share. RoundNetAmt
 * works out step and style and leaves the arithmetic on the fraction to RoundToStep.
 */
#include "lib/PrnSettings.h"

#include "platform/report/ReportTemplate.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/SqlLists.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QWidget>
#include <cmath>

namespace lib {

namespace {

// Holds the one replaceable printer source of the process. It starts empty and is handed out by
// reference so that SetInstalledPrintersSource can swap it in place.
InstalledPrintersSource& PrintersSource()
{
    static InstalledPrintersSource source;
    return source;
}

// Whether a report template named by a print format is there: as the file itself in the
// program folder, or as the template file the report renderer reads.
bool TemplateFileExists(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    const QString app = App::state().strAppPath;
    if (QFileInfo(app + QLatin1Char('/') + name).isFile())
        return true;
    // Backslashes become slashes first, so that a stored Windows path is split on every platform:
    // "Bills\Inv.RPT" gives "Inv.RPT", and without its last four characters "Inv".
    QString base = QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (base.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        base.chop(4);
    // The template's file name is matched without case, as the report engine finds it.
    return !base.isEmpty() && QFileInfo(report::TemplatePath(base, app + QStringLiteral("/reports"))).isFile();
}

// Floor, as the runtime's Int reads a number.
double Int(double v)
{
    // Rounds towards minus infinity, so -2.30 gives -3 and the fraction RoundNetAmt takes from it
    // is 0.70, not negative.
    return std::floor(v);
}

double Round2(double v)
{
    return RoundAmt(v);
}

} // namespace

bool IsActGrpType(db::Connection& cn, std::int32_t actId, const QString& list)
{
    // An empty list has to leave here, as the query below would otherwise end in "IN ()".
    const QStringList codes = QuotedCodes(list);
    if (codes.isEmpty())
        return false;
    // The account id goes in first because its placeholder stands before those of the IN list,
    // which number exactly as many as the codes.
    db::Params params{actId};
    const db::Params codeParams = CodeParams(codes);
    params.insert(params.end(), codeParams.begin(), codeParams.end());
    const ScalarValue v = GetScalar(
        cn,
        QStringLiteral("Select ActGrpMst.ActGrpId from ActMst, ActGrpMst where ActMst.ActGrpId = ActGrpMst.ActGrpId "
                       "and ActId = ? and Trim(ActGrpType) IN (") +
            Placeholders(codes.size()) + QStringLiteral(")"),
        params);
    return v.toDouble() > 0;
}

QStringList GetPrnFrmt(int docId, int mode)
{
    AppState& s = App::state();
    // Bound in the order of the placeholders of both queries: company, print mode (kept in the
    // OldId column), document type.
    const db::Params params{s.intNewId, mode, docId};
    QString name = GetScalar(s.cnSetting,
                             QStringLiteral("Select FrmtName from PrnFrmt where NewId = ? And OldId = ? And DocId = ?"),
                             params)
                       .toString();
    const QString heading =
        GetScalar(s.cnSetting, QStringLiteral("Select RptHdng from PrnFrmt where NewId = ? And OldId = ? And DocId = ?"),
                  params)
            .toString();
    // Only the name is dropped when the template is missing; the heading already read is still
    // returned. Text layouts are not files, so mode 2 skips the test.
    if (mode == kPrnModeTemplate && !TemplateFileExists(name))
        name.clear();
    return {name, heading};
}

QString NoTemplateText(int docId)
{
    AppState& s = App::state();
    QString chosen;
    QString document;
    // The words of the box only: a failed read leaves them out.
    try {
        // Both reads share one try, so when this one fails the document name is not read either
        // and the text falls back to "this document".
        chosen = GetScalarOrThrow(s.cnSetting,
                                  QStringLiteral("Select FrmtName from PrnFrmt where NewId = ? And OldId = ? And DocId = ?"),
                                  {s.intNewId, kPrnModeTemplate, docId})
                     .toString()
                     .trimmed();
        document = GetScalarOrThrow(s.cnDatSet,
                                    QStringLiteral("Select FormUsrName from FormList where DocId = ? Order by FormListId"),
                                    {docId})
                       .toString()
                       .trimmed();
    } catch (const db::DbError&) {
    }
    const QString name = document.isEmpty() ? QStringLiteral("this document")
                                            : QLatin1Char('"') + document + QLatin1Char('"');
    const QString why = chosen.isEmpty()
                            ? QStringLiteral("No print format is chosen for this document yet.")
                            : QStringLiteral("The print format chosen for this document, ") + chosen +
                                  QStringLiteral(", is not in the program's reports folder.");
    return QStringLiteral("Report file name not found. ") + why +
           QStringLiteral(" In Utilities > Document Print Format Definition choose ") + name +
           QStringLiteral(" under Document Name, a format under Graphics Print Format, and Save; then show it again.");
}

InstalledPrintersSource SetInstalledPrintersSource(InstalledPrintersSource source)
{
    // The old source is moved out and the emptied slot refilled at once. Returning it lets a
    // caller put it back when done.
    InstalledPrintersSource old = std::move(PrintersSource());
    PrintersSource() = std::move(source);
    return old;
}

PrinterList InstalledPrinters()
{
    // An empty std::function tests false, and Qt's own list is used.
    if (PrintersSource())
        return PrintersSource()();
    return PrinterList(QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
}

QStringList InstalledPrinterNames()
{
    return InstalledPrinters().names;
}

QString GetPrnName(std::int16_t newId)
{
    const QString stored =
        GetScalar(App::state().cnSetting, QStringLiteral("Select PrintName from PrintSet where NewId = ?"), {newId})
            .toString();
    // The trimmed, upper-cased copy serves the comparisons only; callers get the setting exactly
    // as stored, spaces included.
    const QString wanted = stored.trimmed().toUpper();
    // LPT1 is accepted without asking for the installed printers, as it is a port name and need
    // not be in that list.
    if (wanted == QLatin1String("LPT1"))
        return stored;
    if (!wanted.isEmpty()) {
        for (const QString& printer : InstalledPrinterNames())
            if (printer.trimmed().toUpper() == wanted)
                return stored;
    }
    return QStringLiteral("LPT1");
}

bool SetPrnFolder(std::int16_t newId)
{
    AppState& s = App::state();
    // The state is set before the folder is checked, so a false result does not mean that
    // strTxtPath kept its former value.
    s.strTxtPath =
        GetScalar(s.cnSetting, QStringLiteral("Select LocFldr from PrintSet where NewId = ?"), {newId}).toString();
    if (s.strTxtPath.trimmed().isEmpty()) {
        s.strTxtPath = s.strAppPath;
        return true;
    }
    if (QFileInfo(s.strTxtPath).isDir())
        return true;
    // A folder named without its full path would be made wherever the program happens to run.
    return QDir::isAbsolutePath(s.strTxtPath) && QDir().mkdir(s.strTxtPath);
}

// Counts the whole steps in the amount, then decides by the remainder whether to add one more.
// With step 0.25 and amount 0.60, n is 2 and the remainder 0.10: style 1 gives 0.75, style 2 gives
// 0.50 because 0.10 is below 0.125. The style is a reference, so a caller's 0 comes back as 1.
double RoundToStep(double step, double amount, int& style)
{
    if (style == 0)
        style = 1;
    // Written as a negation so that NaN is turned away along with zero and negative steps before
    // the division.
    if (!(step > 0))
        return 0;
    const double n = Int(amount / step);
    // Less than one step: with step 0.50 and amount 0.20, style 1 gives 0.50 and style 2 gives 0,
    // as 0.20 is below 0.25.
    if (n == 0) {
        if (style == 1)
            return amount == 0 ? 0 : step;
        if (style == 2)
            return amount < step / 2 ? 0 : step;
        // A style other than 1 or 2 gives 0, here and at the end, which leaves RoundNetAmt with
        // the whole part of the amount.
        return 0;
    }
    // The difference is rounded before it is compared, since binary residue would fail the test
    // against 0 and push an exact multiple up. A quotient that falls just short does no harm: 0.60
    // / 0.20 floors to 2, the remainder is 0.20, and n + 1 gives 0.60 again.
    const double remainder = Round2(amount - n * step);
    if (style == 1)
        return remainder == 0 ? n * step : (n + 1) * step;
    if (style == 2)
        return remainder < step / 2 ? n * step : (n + 1) * step;
    return 0;
}

double RoundNetAmt(db::Connection& cn, std::int16_t newId, double netAmt, int stepCode, int stepStyle)
{
    // Only the fraction is rounded; the whole part is added back at the end.
    const double fraction = netAmt - Int(netAmt);
    QString code;
    int style = stepStyle;
    if (stepCode == -1) {
        auto rs = cn.OpenRecordset(QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {newId});
        if (rs.EOF_())
            return netAmt;
        const QString options = rs[0].toString();
        rs.Close();
        // Positions count from 0, so this is the fourth character and the style the fifth. "10052"
        // gives code 5 and style 2: 123.30 has the fraction 0.30, which is not below 0.25, and
        // becomes 123.50.
        code = options.mid(3, 1);
        if (code.isEmpty()) {
            ui::MsgBox(QStringLiteral("Rounding value is not given in database"));
            return netAmt;
        }
        style = int(db::Val(options.mid(4, 1)));
    } else {
        code = QString::number(stepCode);
    }
    if (code == QLatin1String("0"))
        return netAmt;
    // Each step divides 1.00 evenly, so rounding the fraction alone gives the same as rounding the
    // full amount. A step added to this table must keep that property.
    static const double kSteps[] = {0.05, 0.10, 0.20, 0.25, 0.50, 1.00};
    // A single character "1" to "6" becomes index 0 to 5. Longer codes such as "12" or "-2" give
    // -1 and end in the box.
    const int index = code.size() == 1 ? code.at(0).unicode() - u'1' : -1;
    if (index < 0 || index > 5) {
        ui::MsgBox(QStringLiteral("Rounding value is not given properly"));
        return netAmt;
    }
    // The rounded fraction may reach 1.00 and carry into the whole part: 10.97 with step 0.05 and
    // style 1 becomes 10 + 20 * 0.05, that is 11.00.
    return Round2(Int(netAmt) + RoundToStep(kSteps[index], fraction, style));
}

int GetPprSize(std::int16_t newId)
{
    return int(GetScalar(App::state().cnSetting, QStringLiteral("Select Pprsize from PrintSet where NewId = ?"), {newId})
                   .toInt());
}

QString GetPrnFrmtFile(int docId)
{
    AppState& s = App::state();
    // OldId is matched with the open year's intOldId here, whereas GetPrnFrmt matches the same
    // column with a print mode.
    const QString name =
        GetScalar(s.cnSetting, QStringLiteral("Select FrmtName from PrnFrmt where NewId = ? And OldId = ? And DocId = ?"),
                  {s.intNewId, s.intOldId, docId})
            .toString();
    return TemplateFileExists(name) ? name : QString();
}

QString GetDocIdList(const QString& list)
{
    const QStringList codes = QuotedCodes(list);
    if (codes.isEmpty())
        return QString();
    return ReadPart(OnFail::ShowBox, QStringLiteral("GetDocIdList"), QString(), [&] {
        auto rs = App::state().cnDatSet.OpenRecordset(
            QStringLiteral("Select DocId from DocIdDef where Trim(Ucase(DocType)) IN (") + Placeholders(codes.size()) +
                QStringLiteral(")"),
            CodeParams(codes));
        std::vector<std::int64_t> ids;
        for (; !rs.EOF_(); rs.MoveNext())
            ids.push_back(rs[0].toInt());
        return JoinIds(ids);
    });
}

QString GetFormSetVal(std::int16_t newId, const QString& docKind, int docId, const QString& code)
{
    QString column;
    // A column name cannot be bound as a parameter, so it is joined into the SQL text. It can only
    // be one of these two constants, never text from the caller.
    if (code == QLatin1String("1"))
        column = QStringLiteral("AutoDocNo");
    else if (code == QLatin1String("2") || code == QLatin1String("3"))
        column = QStringLiteral("DiscType");
    else
        return QString();
    return GetScalar(App::state().cnSetting,
                     QStringLiteral("Select ") + column +
                         QStringLiteral(" from FormSet where NewId = ? And Trim(ERPDocType) = ? And DocId = ?"),
                     {newId, docKind.trimmed(), docId})
        .toString();
}

void ApplyEntFrmDef(QWidget* form, std::int16_t newId, int docId)
{
    if (!form)
        return;
    // Column of EntFrmDef and the controls it shows or hides.
    struct Optional {
        const char* column;
        // An entry with one control leaves the second pointer null, which is why the loop tests
        // the name before using it.
        const char* controls[2];
    };
    static const Optional kControls[] = {
        {"DueDate", {"TxtDueDays", "DTPDueDate"}},
        {"DcNo", {"TxtDcNo", "DTPDCDate"}},
        {"GRNNo", {"TxtGRNNo", "DTPGRNDate"}},
        {"PONo", {"TxtOrderNo", "DTPOrderDate"}},
        {"BillNo", {"TxtBillNo", "DTPBillDate"}},
        {"DispDocNo", {"TxtDispDocNo", "DTPDispDocDate"}},
        {"DispThrough", {"TxtDispTrue"}},
        {"Destination", {"TxtDestination"}},
        {"TermsDelevary", {"TxtTermDelevary"}},
        {"DiscVal", {"TxtDiscRate", "TxtDiscVal"}},
        {"STaxVal", {"TxtSTaxRate", "TxtSTaxVal"}},
        {"SurVal", {"TxtSurRate", "TxtSurVal"}},
        {"TOTVal", {"TxtFGRate", "TxtFGVal"}},
        {"AddOthVal", {"TxtAORate", "TxtAOVal"}},
        {"LessOthVal", {"TxtLORate", "TxtLOVal"}},
        {"DocRmk", {"txtRmk"}},
        {"LRNo", {"TxtLRNo", "DTPLRDate"}},
        {"FreightVal", {"CmbFrieghtType", "TxtFrieghtValue"}},
    };
    try {
        // All columns are selected so that HasField can pass over one the table lacks; naming it
        // in the statement would make the whole read fail.
        auto rs = App::state().cnSetting.OpenRecordset(
            QStringLiteral("Select * from EntFrmDef where NewId = ? And DocId = ?"), {newId, docId});
        if (rs.EOF_())
            return;
        for (const auto& [column, controls] : kControls) {
            const QString col = QString::fromLatin1(column);
            if (!rs.HasField(col))
                continue;
            const bool visible = rs[col].toDouble() != 0;
            for (const char* name : controls)
                if (name)
                    if (QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(name)))
                        w->setVisible(visible);
        }
    } catch (const std::exception& e) {
        // The exception ends here, so the caller carries on with the controls as far as they were
        // set.
        ShowNamedInfoBox(QStringLiteral("ApplyEntFrmDef"), LibError::From(e));
    }
}

} // namespace lib
