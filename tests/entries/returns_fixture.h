#pragma once
// A company stocked for returns on top of the sales fixture: rounding to 50 paise and a
// retail-shop company (NewRes1 positions 4, 5, 10 = "5", "2", "3"), both return forms with the
// tax in the lines on the rate (FormDef Ext1 "000202"), the customer of the sales fixture
// (account 31, debtors) and a supplier of the company's own party type (account 41,
// creditors).

#include "entries/returns/ReturnDoc.h"
#include "entries/returns/ReturnSave.h"
#include "sales_fixture.h"

#include <QDate>
#include <QStringList>

namespace returnsfx {

inline constexpr std::int32_t kSupplier = 41;

// The company's rounding and kind, both return forms' options and the supplier.
inline void Prepare(db::Connection& master)
{
    App::state().cnSystem.Execute(QStringLiteral("update NewMst set NewRes1 = '0005200003' where NewId = 1"));
    App::state().cnSetting.Execute(
        QStringLiteral("delete from FormDef where FormName in ('FrmSalRetPhrm', 'FrmPurRetPhrm')"));
    App::state().cnSetting.Execute(QStringLiteral("insert into FormDef (FormDefId, NewId, OldId, MenuName, FormName, "
                                                  "Ext1) values (101, 1, 1, 'mnuSalRet1', 'FrmSalRetPhrm', "
                                                  "'000202'), (102, 1, 1, 'mnuPurRet1', 'FrmPurRetPhrm', '000202')"));
    master.Execute(QStringLiteral("insert into ActMst (ActId, NewId, ActName, ActGrpId) values (?, 1, 'Supplier S', 5)"),
                   {kSupplier});
    master.Execute(QStringLiteral("insert into ActDet (ActId, MWLL) values (?, '3')"), {kSupplier});
}

// A return of the party in the main godown and cost centre, its totals under its form's
// options (read into `options`).
inline entries::ReturnDoc Make(const entries::ReturnKind& kind, const QDate& date, std::int32_t party,
                               std::vector<entries::SalesLine> lines, entries::SalesOptions& options)
{
    entries::ReturnDoc d;
    d.kind = &kind;
    entries::SalesHeader& h = d.bill.header;
    h.docId = kind.docId;
    h.docPref = kind.IsSales() ? QStringLiteral("SR") : QStringLiteral("PR");
    h.docNo = 1;
    h.docDate = date;
    h.dueDate = date;
    h.cash = false;
    h.partyId = party;
    h.gdnId = 1;
    h.costId = 1;
    d.bill.lines = std::move(lines);
    options = entries::ReadReturnOptions(kind);
    entries::CalcTotals(d, options);
    return d;
}

} // namespace returnsfx

class ReturnsDb : public SalesDb {
protected:
    static constexpr std::int32_t kSupplier = returnsfx::kSupplier;

    void SetUp() override
    {
        SalesDb::SetUp();
        returnsfx::Prepare(master());
    }

    // A document of type docId that moved the batch (its SP row moving stock), at the rate.
    std::int64_t Move(std::int32_t prdEntId, int docId, const QDate& date, double basQty, double basRate = 0)
    {
        const std::int64_t sp = Max(year(), QStringLiteral("SP"), QStringLiteral("SPId")) + 1;
        year().Execute(QStringLiteral("insert into SP (SPId, DocPref, DocNo, NewId, OldId, DocId, DocDate, UpStk) "
                                      "values (?, 'X', ?, 1, 1, ?, ?, '1')"),
                       {sp, sp, docId, date});
        AddMove(prdEntId, docId, sp, date, basQty);
        year().Execute(QStringLiteral("update PrdEntDet set BasRate = ? where SPId = ? and DocId = ?"), {basRate, sp, docId});
        return sp;
    }

    entries::ReturnDoc Return(const entries::ReturnKind& kind, const QDate& date, std::int32_t party,
                              std::vector<entries::SalesLine> lines)
    {
        return returnsfx::Make(kind, date, party, std::move(lines), options);
    }

    // The first row of a query as text, its numbers with two decimals.
    QStringList Row(const QString& sql, const db::Params& params = {})
    {
        auto rs = year().OpenRecordset(sql, params);
        QStringList out;
        if (rs.EOF_())
            return out;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const db::Value v = rs[i];
            out << (v.type() == db::Value::Type::Real ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        return out;
    }

    entries::SalesOptions options;
};
