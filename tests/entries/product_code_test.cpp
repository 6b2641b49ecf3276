// Products saved without a code (a company whose code scheme generates none): a code cell left
// blank, or holding only blanks, names no product in any window's code look-up, while a typed
// code still finds its product whatever its case and blanks.

#include "entries/document/LineErrors.h"
#include "entries/document/SalesLineEntry.h"
#include "entries/stockadj/StockAdjLines.h"
#include "entries/transfer/TransferLines.h"
#include "transfer_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class ProductCodes : public TransferDb {
protected:
    void SetUp() override
    {
        TransferDb::SetUp();
        master().Execute(QStringLiteral("insert into PrdMst (PrdId, NewId, PrdName, PrdCode, PrdUnit1Id, PrdNoCtrl) values "
                                        "(30, 1, 'NO CODE A', '', 1, '0'), (31, 1, 'NO CODE B', '  ', 1, '0'), "
                                        "(32, 1, 'NO CODE C', null, 1, '0')"));
    }
};

TEST_F(ProductCodes, ABlankCodeNamesNoProductAndATypedCodeFindsItsOwn)
{
    const entries::stockadj::StockAdjType* shortage = nullptr;
    for (const entries::stockadj::StockAdjType& t : entries::stockadj::StockAdjTypes())
        if (t.shortage && !shortage)
            shortage = &t;
    ASSERT_NE(shortage, nullptr);
    // Each look-up: the product id found for the text, 0 for none.
    const struct {
        const char* lookup;
        std::function<std::int32_t(const QString&)> find;
    } lookups[] = {
        {"bill, purchase, return and sales-account lines",
         [](const QString& code) {
             entries::LineErrors errors;
             return entries::FindPrdByCode(code, errors);
         }},
        {"transfer lines",
         [](const QString& code) {
             entries::TransferLine line;
             entries::TransferLineEnv env;
             env.docDate = QDate(2010, 8, 1);
             env.fromGdnId = 1;
             return entries::LineByCode(line, code, env) ? line.prdId : 0;
         }},
        {"stock adjustment lines",
         [shortage](const QString& code) {
             entries::stockadj::StockAdjLine line;
             entries::stockadj::LineContext cx{shortage, QDate(2010, 8, 1), 1};
             return entries::stockadj::LineByCode(line, code, cx) ? line.prdId : 0;
         }},
    };
    const struct {
        const char* typed;
        std::int32_t found;
    } codes[] = {{"", 0}, {" ", 0}, {"   ", 0}, {"0201001", kP}, {" 0201002 ", kR}, {"0299999", 0}};
    for (const auto& l : lookups)
        for (const auto& c : codes) {
            SCOPED_TRACE(std::string(l.lookup) + ": '" + c.typed + "'");
            EXPECT_EQ(l.find(QString::fromLatin1(c.typed)), c.found);
        }
}

} // namespace
