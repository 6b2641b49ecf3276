/*
 * Takes a test from saved rows to printed bytes: it readies the database and a temporary print
 * folder, writes bills, and reads back what a layout produced. WriteBill returns the SPId that a
 * test passes to a print function or to the dialog. Lines then splits the page file, while printed
 * and port give the paths for raw comparison. SetUp stores margins for type 7 alone, so a test of
 * another paged type calls SetMargins first. The textbill helpers build the expected lines column
 * by column.
 */
#pragma once
// A company ready to print saved standard sales bills in the text layouts: the print folder
// and the port LPT1 redirected into a temporary folder, margins 0 for the bill's type, the
// company's heading details, and saved bills written straight into SP and SPDet.

#include "lib/AppState.h"
#include "platform/sys/ProgramFolder.h"
#include "sales_fixture.h"
#include "support/FileContents.h"

#include <QSettings>
#include <QTemporaryDir>
#include <vector>

class SalesTextBill : public SalesDb {
protected:
    static constexpr std::int32_t kApex = 32;

    // Tests fill this by position: Row{2, 1, 10, 1} is product 2, quantity 1, rate 10.00, discount
    // 1.00. A new field therefore belongs at the end. The discount's amount and its per cent are
    // stored as given; neither is worked out from the other.
    struct Row {
        std::int32_t prdId = 1;
        double qty = 1;
        double rate = 0;
        double disc1Val = 0;
        double disc1Rate = 0;
        std::int32_t unitId = kTab;
    };
    struct Head {
        QString pref = QStringLiteral("SB");
        int no = 1;
        int docId = 7;
        std::int32_t party = kApex;
        double discVal = 0, sTaxVal = 0, addOthVal = 0, lessOthVal = 0, roundUp = 0;
        std::int32_t linkId = 0;
        std::int32_t grp1Id = 4;
        std::int32_t sManId = 0;
    };

    void SetUp() override
    {
        SalesDb::SetUp();
        ASSERT_TRUE(printDir.isValid());
        lib::AppState& s = App::state();
        s.strCompName = QStringLiteral("Sam's Pharma");
        s.strCompCity = QStringLiteral("Pune");
        s.strCompPhone = QStringLiteral("2550011");
        s.strCompPhone2 = QStringLiteral("2550012");
        s.strCompSSTNo = QStringLiteral("SST-11");
        s.strCompCSTNo = QStringLiteral("CST-22");
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'Apex Chemists', 4)"),
                         {kApex});
        s.cnSetting.Execute(QStringLiteral("delete from PrintSet"));
        s.cnSetting.Execute(QStringLiteral("insert into PrintSet (PrintSetId, NewId, PrintName, LocFldr) values (1, 1, 'LPT1', ?)"),
                            {printDir.path()});
        // The value is written out at the latest when ini goes out of scope at the end of SetUp,
        // before the test body prints.
        QSettings ini(sys::InProgramFolder(QStringLiteral("Tarvelo.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Printing/LPT1"), port());
        SetMargins(7, 0, 0);
    }

    void SetMargins(int docId, int top, int bottom)
    {
        lib::AppState& s = App::state();
        // The old row is deleted first, so a test can call this again for the same type and one
        // row remains. The id 900 + docId, 907 for type 7, keeps the types apart.
        s.cnFormat.Execute(QStringLiteral("delete from Frmt1 where DocId = ?"), {docId});
        s.cnFormat.Execute(QStringLiteral("insert into Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) values (?, ?, 'F', ?, ?)"),
                           {900 + docId, docId, top, bottom});
    }

    // A product of its own for each name.
    std::int32_t Product(const QString& name)
    {
        const auto id = std::int32_t(Max(master(), QStringLiteral("PrdMst"), QStringLiteral("PrdId")) + 1);
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdUnit1Id) values (?, 1, ?, 1)"), {id, name});
        return id;
    }

    // Stores the header and its rows as given, checking and totalling nothing, so amounts such as
    // the tax must be made to fit by the test. The party goes into both Act1Id and CNTId, and the
    // date is fixed, which is why the tests expect 10/04/2010. SrNo counts from 1 in the order of
    // rows.
    std::int32_t WriteBill(const Head& h, const std::vector<Row>& rows)
    {
        const auto sp = std::int32_t(Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1);
        year().Execute(QStringLiteral("insert into SP (SPId, DocId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, Act1Id, CNTId, "
                                      "Grp1Id, SManId, DiscVal, STaxVal, AddOthVal, LessOthVal, RoundUp, LinkId, DueDays) "
                                      "values (?, ?, 1, 1, '1', ?, ?, '2010-04-10', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                       {sp, h.docId, h.pref, h.no, h.party, h.party, h.grp1Id, h.sManId, h.discVal, h.sTaxVal, h.addOthVal,
                        h.lessOthVal, h.roundUp, h.linkId});
        int srNo = 0;
        for (const Row& r : rows)
            year().Execute(QStringLiteral("insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, Disc1Val, Disc1Rate) "
                                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {Max(year(), QStringLiteral("SPDet"), QStringLiteral("SPDetId")) + 1, sp, ++srNo, r.prdId, r.unitId,
                            r.qty, r.rate, r.disc1Val, r.disc1Rate});
        return sp;
    }

    QString port() const { return printDir.filePath(QStringLiteral("lpt1.out")); }
    QString printed(const QString& name) const { return printDir.filePath(name); }
    // The page file's lines (CR LF ends).
    QStringList Lines(const QString& name) const
    {
        QString text = QString::fromLatin1(testsupport::FileBytes(printed(name)));
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        // Without the final CR LF removed, split would add an empty last element, and a page of 36
        // lines would count as 37.
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    QTemporaryDir printDir;
};

namespace textbill {

// Dot-matrix printer codes: SO widens the print, SI condenses it and DC2 ends condensed print.
// They are characters in the file but take no column on paper.
inline const QString SO = QString(QChar(14));
inline const QString SI = QString(QChar(15));
inline const QString DC2 = QString(QChar(18));

inline QString Sp(int n)
{
    return QString(std::max(0, n), QLatin1Char(' '));
}
// Pads but never cuts: a text longer than w is returned whole, because Sp treats a negative width
// as 0.
inline QString Right(int w, const QString& s)
{
    return Sp(w - int(s.size())) + s;
}
inline QString Left(int w, const QString& s)
{
    return s + Sp(w - int(s.size()));
}

} // namespace textbill
