// The company's factory settings restored: the preference string, the three entry-form rows,
// and the header-field and print-format rows added where missing, all in one transaction.

#include "lib/AppState.h"
#include "platform/db/DbError.h"
#include "settings/CompDefaults.h"
#include "settings_fixture.h"

#include <gtest/gtest.h>

namespace {

// The settings file that both tests change and read back; company 1's form, header-field and
// print-format rows are in it.
const QString kSettings = QStringLiteral("X1.sdb");

class CompDefaultsTest : public SettingsTest {
protected:
    // Folds a form row into one string so that a single comparison covers the form name, the
    // option string and both captions. Empty or null captions add nothing after the last bar, so a
    // restored row ends in "|", while a changed one ends in "|Strips".
    QString formDef(const char* menu)
    {
        return scalar(kSettings,
                      QStringLiteral("select FormName || '|' || Ext1 || '|' || coalesce(CapQty1, '') || coalesce(CapRmk2, '') "
                                     "from FormDef where NewId = 1 and OldId = ? and MenuName = ?"),
                      {App::state().intOldId, QString::fromLatin1(menu)})
            .toString();
    }
    int count(const QString& sql) { return scalar(kSettings, sql).toInt(); }
};

} // namespace

TEST_F(CompDefaultsTest, RestoresTheFormsAndAddsTheMissingRowsKeepingTheOthers)
{
    lib::AppState& s = App::state();
    // Spoils the options and a caption, so the restore has to rewrite the one and clear the other.
    execute(kSettings, QStringLiteral("update FormDef set Ext1 = '000000000000000000000', CapQty1 = 'Strips' "
                                      "where MenuName = 'mnuSales1'"));
    // With this row gone the restore must insert it, while the sales row takes the update path.
    execute(kSettings, QStringLiteral("delete from FormDef where MenuName = 'mnuDC1'"));
    const QString retailBefore = formDef("mnuSalCNT1");
    execute(kSettings, QStringLiteral("delete from EntFrmDef"));
    execute(kSettings, QStringLiteral("delete from PrnFrmt"));
    execute(kSettings, QStringLiteral("insert into EntFrmDef (EntFrmDefId, NewId, DocId, DueDate) values (5, 1, 10, 1)"));
    execute(kSettings, QStringLiteral("insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName) values (9, 1, 1, 67, 'Mine')"));
    // Read after the delete and before the call, so the reinserted row is expected at exactly this
    // key plus one.
    const int maxKey = count(QStringLiteral("select max(FormDefId) from FormDef"));

    boxes.Expect(QStringLiteral("Default setting has been performed."));
    settings::SetCompDefaults(1, s.intOldId, s.cnSystem, s.cnSetting);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Informtive message"));

    // The whole string is compared: position 4 holds "6" and position 5 holds "2", the rounding
    // step and style.
    EXPECT_EQ(storedRes1(), QStringLiteral("0016261221110121051012011111122"));
    const struct {
        const char* menu;
        const char* form;
    } forms[] = {{"mnuSales1", "frmSalBilNew"}, {"mnuDC1", "frmDC"}, {"mnuPurch1", "FrmPurNew"}};
    for (const auto& f : forms)
        EXPECT_EQ(formDef(f.menu), QString::fromLatin1(f.form) + QStringLiteral("|112221222221000020020|")) << f.menu;
    EXPECT_EQ(count(QStringLiteral("select FormDefId from FormDef where MenuName = 'mnuDC1'")), maxKey + 1);
    EXPECT_EQ(formDef("mnuSalCNT1"), retailBefore);

    EXPECT_EQ(count(QStringLiteral("select count(*) from EntFrmDef where NewId = 1 and DocId in (10, 7, 8)")), 3);
    EXPECT_EQ(count(QStringLiteral("select DueDate from EntFrmDef where DocId = 10")), 1);
    // The row inserted above counts among the 14, so 13 were added around it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from PrnFrmt where NewId = 1 and OldId = 1")), 14);
    EXPECT_EQ(scalar(kSettings, QStringLiteral("select FrmtName from PrnFrmt where DocId = 67")).toString(),
              QStringLiteral("Mine"));

    // A second run changes nothing more.
    boxes.Expect(QStringLiteral("Default setting has been performed."));
    settings::SetCompDefaults(1, s.intOldId, s.cnSystem, s.cnSetting);
    EXPECT_EQ(count(QStringLiteral("select count(*) from FormDef where MenuName in ('mnuSales1', 'mnuDC1', 'mnuPurch1')")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PrnFrmt")), 14);
}

TEST_F(CompDefaultsTest, AFailingStepLeavesTheSettingsAsTheyWere)
{
    lib::AppState& s = App::state();
    // Makes the row differ from the factory one; otherwise a missing rollback would not show in
    // the comparison below.
    execute(kSettings, QStringLiteral("update FormDef set CapQty1 = 'Strips' where MenuName = 'mnuSales1'"));
    const QString before = formDef("mnuSales1");
    // Without this table the print-format step cannot run, and the error must reach the caller
    // after the form and header-field changes are undone.
    execute(kSettings, QStringLiteral("drop table PrnFrmt"));
    EXPECT_THROW(settings::SetCompDefaults(1, s.intOldId, s.cnSystem, s.cnSetting), db::DbError);
    EXPECT_EQ(formDef("mnuSales1"), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from EntFrmDef where DocId in (10, 7, 8)")), 0);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}
