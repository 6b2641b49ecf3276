// The stock and voucher passes over a year file: which headers, lines and link rows go, which
// stay, the progress they report and a failure that leaves the year as it was.

#include "settings/DocDataChecks.h"
#include "settings_fixture.h"

namespace datachecks_test {

class DataChecksTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        App::state().intModelCode = 57;
    }

    db::Connection& year() { return App::state().cnYear; }
    void sql(const QString& text, const db::Params& params = {}) { year().Execute(text, params); }

    // A trade document with its voucher (File1 + two File2 lines) and its stock voucher (SF1 +
    // two SF2 lines), linked in MdlsDefM; ids follow the document's id.
    void addDocument(int spId, int docId, const QString& date, bool keepSp = true, int newId = 1, int oldId = 1)
    {
        if (keepSp)
            sql(QStringLiteral("insert into SP (SPId, NewId, OldId, DocId, DocDate) values (?, ?, ?, ?, ?)"),
                {spId, newId, oldId, docId, date});
        addVoucher(spId, docId, date, spId, newId, oldId);
        addStock(spId, docId, date, spId, newId, oldId);
    }
    // A voucher header with two lines; linkedTo 0: no link row.
    void addVoucher(int id, int docId, const QString& date, int linkedTo, int newId = 1, int oldId = 1)
    {
        sql(QStringLiteral("insert into File1 (File1Id, DocId, NewId, OldId, DocDate) values (?, ?, ?, ?, ?)"),
            {id, QString::number(docId), newId, oldId, date});
        for (int i = 0; i < 2; ++i)
            sql(QStringLiteral("insert into File2 (File2Id, File1Id) values (?, ?)"), {id * 10 + i, id});
        if (linkedTo)
            sql(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values (?, 20, ?, 1, ?)"),
                {id * 10 + 1, linkedTo, id});
    }
    void addStock(int id, int docId, const QString& date, int linkedTo, int newId = 1, int oldId = 1)
    {
        sql(QStringLiteral("insert into SF1 (SF1Id, DocId, NewId, OldId, DocDate) values (?, ?, ?, ?, ?)"),
            {id, docId, newId, oldId, date});
        for (int i = 0; i < 2; ++i)
            sql(QStringLiteral("insert into SF2 (SF2Id, SF1Id) values (?, ?)"), {id * 10 + i, id});
        if (linkedTo)
            sql(QStringLiteral("insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values (?, 20, ?, 2, ?)"),
                {id * 10 + 2, linkedTo, id});
    }

    // The keys left in a table, in order.
    QStringList keys(const QString& table, const QString& key)
    {
        QStringList out;
        for (auto rs = year().OpenRecordset(QStringLiteral("select %1 from %2 order by 1").arg(key, table)); !rs.EOF_(); rs.MoveNext())
            out << rs[0].toString();
        return out;
    }
    QStringList links() { return keys(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId")); }
};

TEST_F(DataChecksTest, VoucherPassThenStockPassPurgeTheRowsOfADeletedDocumentOnly)
{
    addDocument(1, 93, QStringLiteral("2010-05-01"));                    // kept: its document exists
    addDocument(2, 93, QStringLiteral("2010-05-02"), /*keepSp=*/false);  // its sales bill was deleted
    addStock(3, 99, QStringLiteral("2010-04-01"), 0);                    // opening stock: not a listed type
    addVoucher(4, 7, QStringLiteral("2010-06-01"), 0);                   // a listed voucher without any link
    addDocument(5, 93, QStringLiteral("2010-05-03"), false, 2, 1);       // another company's rows

    settings::PurgeVoucherOrphans({}, year());
    EXPECT_EQ(keys(QStringLiteral("File1"), QStringLiteral("File1Id")), (QStringList{"1", "5"}));
    EXPECT_EQ(keys(QStringLiteral("File2"), QStringLiteral("File2Id")), (QStringList{"10", "11", "50", "51"}));
    // The voucher link of document 2 goes; its stock link stays for the stock pass.
    EXPECT_EQ(links(), (QStringList{"11", "12", "22", "51", "52"}));
    EXPECT_EQ(keys(QStringLiteral("SF1"), QStringLiteral("SF1Id")), (QStringList{"1", "2", "3", "5"}));

    settings::PurgeStockOrphans({}, year());
    EXPECT_EQ(keys(QStringLiteral("SF1"), QStringLiteral("SF1Id")), (QStringList{"1", "3", "5"}));
    EXPECT_EQ(keys(QStringLiteral("SF2"), QStringLiteral("SF2Id")), (QStringList{"10", "11", "30", "31", "50", "51"}));
    EXPECT_EQ(links(), (QStringList{"11", "12", "51", "52"}));

    // A second run finds nothing more.
    EXPECT_EQ(settings::PurgeOrphans(settings::PurgeEngine::Stock, year(), 1, 1, {"93"}), 0);
}

TEST_F(DataChecksTest, ProgressCountsTheListedHeadersOldestFirstAndStaysUntouchedWithoutHeaders)
{
    std::vector<std::pair<int, int>> steps;
    const settings::PurgeProgress record = [&](int value, int maximum) { steps.push_back({value, maximum}); };
    settings::PurgeStockOrphans(record, year());
    EXPECT_TRUE(steps.empty());

    addStock(1, 93, QStringLiteral("2010-07-01"), 0);   // third by date, an orphan
    addDocument(2, 92, QStringLiteral("2010-04-10"));
    addStock(3, 95, QStringLiteral("2010-05-01"), 0);   // second by date, an orphan
    settings::PurgeStockOrphans(record, year());
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 3}, {2, 3}, {3, 3}, {3, 3}}));
    EXPECT_EQ(keys(QStringLiteral("SF1"), QStringLiteral("SF1Id")), QStringList{"2"});
}

TEST_F(DataChecksTest, AFailingDeleteRollsThePassBackWithItsBox)
{
    addDocument(2, 93, QStringLiteral("2010-05-02"), false);
    sql(QStringLiteral("create trigger KeepLinks before delete on MdlsDefM begin select raise(abort, 'links are kept'); end"));
    boxes.AnswerDefault(2);
    settings::PurgeVoucherOrphans({}, year());
    settings::PurgeStockOrphans({}, year());
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("(Checking accounts entries) ")));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("links are kept")));
    EXPECT_TRUE(boxes.boxes()[1].text.startsWith(QStringLiteral("(Checking stock entries) ")));
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
    // The headers and lines deleted before the link's delete failed are back.
    EXPECT_EQ(keys(QStringLiteral("File1"), QStringLiteral("File1Id")), QStringList{"2"});
    EXPECT_EQ(keys(QStringLiteral("File2"), QStringLiteral("File2Id")), (QStringList{"20", "21"}));
    EXPECT_EQ(keys(QStringLiteral("SF2"), QStringLiteral("SF2Id")), (QStringList{"20", "21"}));
    EXPECT_EQ(links(), (QStringList{"21", "22"}));
}

} // namespace datachecks_test
