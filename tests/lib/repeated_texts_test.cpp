// Texts many rows repeat, made once and shared: every cell reads as the recordset itself
// reads it, whatever it holds, and a text met again is the same text.

#include "core_fixture.h"
#include "lib/RepeatedTexts.h"

namespace repeated_texts {

class RepeatedTexts : public CoreDb {};

TEST_F(RepeatedTexts, EachCellReadsAsTheRecordsetReadsIt)
{
    year().Execute(QStringLiteral("create temp table Cells (Id integer primary key, Cell)"));
    year().Execute(QStringLiteral("insert into Cells (Cell) values ('31/Mar/2012'), ('2012-03-31'), ('31/Mar/2012'), "
                                  "(' 31/Mar/2012 '), ('bä1'), ('bä1'), (''), (null), (2012), (20.5), "
                                  "(cast('31/Mar/2012' as blob)), ('2012'), ('31/Mar/2012')"));
    lib::RepeatedTexts texts;
    int rows = 0;
    for (db::Recordset rs = year().OpenRecordset(QStringLiteral("select Cell from Cells order by Id")); !rs.EOF_();
         rs.MoveNext(), ++rows) {
        SCOPED_TRACE(rows);
        const QString shared = texts.Of(rs, 0);
        EXPECT_EQ(shared, rs.FieldText(0));
        EXPECT_EQ(shared.isNull(), rs.FieldText(0).isNull());
    }
    EXPECT_EQ(rows, 13);
}

} // namespace repeated_texts
