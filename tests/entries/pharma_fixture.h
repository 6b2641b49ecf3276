#pragma once
// A company stocked for sales bills (SalesDb) that prints text pages: the print folder is a
// temporary folder, the port LPT1 the file lpt1.out in it, the company's fields set, and the
// saved pharma bills written as the sales invoice writes them (SP, SPDet and, for a bill that
// posts, its voucher's File1 row and link).

#include "lib/AppState.h"
#include "platform/sys/ProgramFolder.h"
#include "sales_fixture.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>
#include <vector>

class PharmaPrintDb : public SalesDb {
protected:
    void SetUp() override
    {
        SalesDb::SetUp();
        ASSERT_TRUE(printFolder.isValid());
        lib::AppState& s = App::state();
        s.cnSetting.Execute(QStringLiteral("insert into PrintSet (PrintSetId, NewId, PrintName, LocFldr) values (1, 1, 'LPT1', ?)"),
                            {printFolder.path()});
        QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Printing/LPT1"), Port());
        s.strCompName = QStringLiteral("Alpha");
        s.strCompAdd1 = QStringLiteral("12 Main Road");
        s.strCompAdd2 = QStringLiteral("Camp");
        s.strCompCity = QStringLiteral("Pune");
        s.strCompPin = QStringLiteral("411001");
        s.strCompPhone = QStringLiteral("020-2612");
        s.strCompPhone2 = QStringLiteral("98220");
        s.strCompSSTNo = QStringLiteral("27-1111");
        s.strCompCSTNo = QStringLiteral("27-2222");
        s.strCompExRegNo = QStringLiteral("20B-4411");
        for (int docId : {93, 210})
            SetTemplate(docId, QStringLiteral("RptPhrmSalBil01.rpt"));
    }

    QString Port() const { return printFolder.filePath(QStringLiteral("lpt1.out")); }
    // A golden page beside the tests.
    static QByteArray GoldenFile(const char* name)
    {
        return testsupport::FileBytes(QStringLiteral(TARVELO_ENTRIES_TEST_DIR "/pharma_golden/") + QLatin1String(name));
    }
    QString PageFile(const QString& name) const { return printFolder.filePath(name); }
    QByteArray Page(const QString& name) const { return testsupport::FileBytes(PageFile(name)); }
    // The page file's lines without their line ends.
    QStringList PageLines(const QString& name) const
    {
        QStringList lines = QString::fromLatin1(Page(name)).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }

    // The company's text format code of the document type.
    void SetCode(int docId, const QString& code)
    {
        db::Connection& cn = App::state().cnSetting;
        cn.Execute(QStringLiteral("delete from PrnFrmt where DocId = ? and OldId = 2"), {docId});
        cn.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values "
                                  "((select coalesce(max(PrnFrmtId), 0) + 1 from PrnFrmt), 1, 2, ?, ?)"),
                   {docId, code});
    }

    // The company's report template of the document type (PrnFrmt, mode 1); none: no row.
    void SetTemplate(int docId, const std::optional<QString>& name, const QString& heading = QStringLiteral("Tax Invoice"))
    {
        db::Connection& cn = App::state().cnSetting;
        cn.Execute(QStringLiteral("delete from PrnFrmt where DocId = ? and OldId = 1"), {docId});
        if (name)
            cn.Execute(QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName, RptHdng) values "
                                      "((select coalesce(max(PrnFrmtId), 0) + 1 from PrnFrmt), 1, 1, ?, ?, ?)"),
                       {docId, *name, heading});
    }

    struct Line {
        std::int32_t prdId = 2;
        double qty = 1, qty1 = 0, rate = 1, mrp = 0;
        double disc1Val = 0, disc2Val = 0, disc3Val = 0, exPUnit = 0, exRate = 0, addOnFG = 0;
        QString prdExt5 = QStringLiteral("1");
        std::optional<QString> batch, expiry;   // none: Null
    };
    struct Bill {
        int docId = 210;
        QString pref = QStringLiteral("CB");
        int no = 7;
        QDate date = QDate(2010, 4, 10);
        std::int32_t party = 1;
        double discVal = 0, sTaxVal = 0, addOthVal = 0, lessOthVal = 0, roundUp = 0;
        QString vehNo, tptName;                 // doctor and patient of a counter bill
        std::optional<double> posted;           // File1.DocAmt of its voucher; none: no voucher
    };
    std::int32_t WriteBill(const Bill& b, const std::vector<Line>& lines)
    {
        const auto sp = std::int32_t(Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1);
        year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, Act1Id, DcNo, "
                                      "PONo, DispDocNo, STaxType, DiscVal, STaxVal, AddOthVal, LessOthVal, RoundUp, VehNo, "
                                      "TPTName) values (?, ?, 1, 1, '1', ?, ?, ?, ?, '', '', '', '1', ?, ?, ?, ?, ?, ?, ?)"),
                       {sp, b.docId, b.pref, b.no, b.date, b.party, b.discVal, b.sTaxVal, b.addOthVal, b.lessOthVal,
                        b.roundUp, b.vehNo, b.tptName});
        int srNo = 0;
        for (const Line& l : lines) {
            year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, Rate, MRPRate, "
                                          "Disc1Val, Disc2Val, Disc3Val, ExPUnit, ExRate, AddOnFG, PrdExt5, RgEntNo, RgPgNo) "
                                          "values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {Max(year(), QStringLiteral("SPDet"), QStringLiteral("SPDetId")) + 1, sp, ++srNo, l.prdId, l.qty,
                            l.qty1, l.rate, l.mrp, l.disc1Val, l.disc2Val, l.disc3Val, l.exPUnit, l.exRate, l.addOnFG,
                            l.prdExt5, l.batch ? db::Value(*l.batch) : db::Value(),
                            l.expiry ? db::Value(*l.expiry) : db::Value()});
        }
        if (b.posted) {
            const auto f1 = std::int32_t(Max(year(), QStringLiteral("File1"), QStringLiteral("File1Id")) + 1);
            year().Execute(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocDate, ActId, DocAmt) "
                                          "values (?, ?, 1, 1, ?, ?, ?)"),
                           {f1, QString::number(b.docId), b.date, b.party, *b.posted});
            year().Execute(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) "
                                          "values (?, 20, ?, 1, ?)"),
                           {Max(year(), QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId")) + 1, sp, f1});
        }
        return sp;
    }
    // Item 1 of the bills: 10 tablets of the batch B1 at 12.50, 5.00 off, 6.25 tax in the
    // line, the batch's retail rate 15.00 in Disc2Val: 126.25.
    static Line Paracetamol()
    {
        Line l;
        l.prdId = 1;
        l.qty = 10;
        l.rate = 12.5;
        l.mrp = 15;
        l.disc1Val = 5;
        l.disc2Val = 15;
        l.exPUnit = 6.25;
        l.exRate = 5;
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("31/Dec/2012");
        return l;
    }
    // Item k of the cotton rolls: k rolls at 1.00, no batch.
    static Line Cotton(int k)
    {
        Line l;
        l.qty = k;
        return l;
    }

    QTemporaryDir printFolder;
};
