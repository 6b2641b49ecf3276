/*
 * Fills the form registry with one factory per report window, keyed by the name it is opened
 * under. No window is built here: each entry holds a lambda that creates a fresh object when it is
 * called. Most entries pair a name with a class of their own, while a few classes serve several
 * names and are told apart by constructor arguments. The class-wise registers come from a small
 * table in a loop, and their factories carry their arguments with them. The names are plain text,
 * so the compiler does not notice one that differs from what a caller asks for.
 */
#include "reports/RegisterForms.h"

#include "reports/books/RptLedger.h"
#include "reports/books/RptLedgerCash.h"
#include "reports/books/frmLedger.h"
#include "reports/books/frmLedgerCash.h"
#include "reports/books/rptLedgerBank.h"
#include "reports/books/VoucherRegisters.h"
#include "reports/books/WorkRegisters.h"
#include "reports/books/frmDayBookRpt.h"
#include "reports/books/rptDayBook.h"
#include "reports/final/FrmProfitShrDist11.h"
#include "reports/final/FrmSchedule.h"
#include "reports/final/FrmStatement.h"
#include "reports/final/RptSchedule.h"
#include "reports/final/StatementWindow.h"
#include "reports/final/frmActTally.h"
#include "reports/final/frmTotBal.h"
#include "reports/final/rptTotBal.h"
#include "reports/stock/StockForms.h"
#include "reports/stock/ProductProfit.h"
#include "reports/stock/StockMovement.h"
#include "reports/stock/StockPosition.h"
#include "reports/stockledger/BatchWindows.h"
#include "reports/stockledger/ExpiryWindows.h"
#include "reports/stockledger/StkMntDtPrd.h"
#include "reports/stockledger/RptFrQtyLdgTree.h"
#include "reports/stockledger/RptStkLdgParty.h"
#include "reports/stockledger/RptStkLdgRate.h"
#include "reports/stockledger/RptStkLdgrTree.h"
#include "reports/stockledger/RptStockLedger.h"
#include "reports/taxreg/TaxRegWindows.h"
#include "reports/trade/AreaRegisters.h"
#include "reports/trade/CashCreditSales.h"
#include "reports/trade/ClassRegisters.h"
#include "reports/trade/PurRateHistory.h"
#include "reports/trade/RptPrdWseAdv.h"
#include "reports/trade/RptPur150.h"
#include "reports/trade/TradeSummaries.h"
#include "reports/trade/RptPhDtwse.h"
#include "reports/trade/RptPhPrdWse.h"
#include "reports/trade/RptPhPrtyWse.h"
#include "reports/trade/RptPhSummary.h"
#include "reports/trade/frmPhPrtyWseSQL.h"
#include "reports/vat/VatWindows.h"
#include "shell/frame/FormRegistry.h"

#include <tuple>

namespace reports {

// The entries do not build on one another. A new window needs its header included above and a line
// here; a class that needs arguments gets them inside its lambda, since the factories are called
// without any.
void RegisterForms(shell::FormRegistry& forms)
{
    // The lambda returns a bare pointer from new, so the object belongs to whoever runs the
    // factory. It captures nothing and stays valid after this function has returned.
    forms.Register(QStringLiteral("RptLedger"), [] { return new books::RptLedger; });
    forms.Register(QStringLiteral("RptLedgerCash"), [] { return new books::RptLedgerCash; });
    forms.Register(QStringLiteral("rptLedgerBank"), [] { return new books::rptLedgerBank; });
    // The ledger families register two or more separate classes each; frmLedger and RptLedger
    // differ by prefix alone, so a slip in the prefix opens another window.
    forms.Register(QStringLiteral("frmLedger"), [] { return new books::frmLedger; });
    forms.Register(QStringLiteral("frmLedgerCash"), [] { return new books::frmLedgerCash; });
    // the day books and the voucher registers
    forms.Register(QStringLiteral("frmDayBookRpt"), [] { return new books::frmDayBookRpt; });
    forms.Register(QStringLiteral("rptDayBook"), [] { return new books::rptDayBook; });
    // The registered name is repeated by hand from the class name. When a class is renamed the
    // text has to stay, or the callers that open it by the old name must change with it.
    forms.Register(QStringLiteral("frmRcptRegRpt"), [] { return new books::frmRcptRegRpt; });
    forms.Register(QStringLiteral("frmPayRegRpt"), [] { return new books::frmPayRegRpt; });
    forms.Register(QStringLiteral("frmCshDepRegRpt"), [] { return new books::frmCshDepRegRpt; });
    forms.Register(QStringLiteral("frmCshWthRegRpt"), [] { return new books::frmCshWthRegRpt; });
    forms.Register(QStringLiteral("frmJVRegRpt"), [] { return new books::frmJVRegRpt; });
    forms.Register(QStringLiteral("frmDebitNoteRegRpt"), [] { return new books::frmDebitNoteRegRpt; });
    forms.Register(QStringLiteral("frmCreditNoteRegRpt"), [] { return new books::frmCreditNoteRegRpt; });
    forms.Register(QStringLiteral("frmExpeRpt"), [] { return new books::frmExpeRpt; });
    forms.Register(QStringLiteral("frmIncoRpt"), [] { return new books::frmIncoRpt; });
    forms.Register(QStringLiteral("frmExpeSummRpt"), [] { return new books::frmExpeSummRpt; });
    forms.Register(QStringLiteral("frmIncoSummRpt"), [] { return new books::frmIncoSummRpt; });
    // From here the classes come from finals instead of books. The key carries no namespace, so a
    // name must be unique across all the report groups, not just within its own.
    forms.Register(QStringLiteral("rptTotBal"), [] { return new finals::rptTotBal; });
    forms.Register(QStringLiteral("frmTotBal"), [] { return new finals::frmTotBal; });
    forms.Register(QStringLiteral("RptSchedule"), [] { return new finals::RptSchedule; });
    forms.Register(QStringLiteral("FrmSchedule"), [] { return new finals::FrmSchedule; });
    forms.Register(QStringLiteral("frmActTally"), [] { return new finals::frmActTally; });
    // RptPNL and RptBS are classes of their own, unlike the FrmPNL and FrmBS pair that follows.
    forms.Register(QStringLiteral("RptPNL"), [] { return new finals::RptPNL; });
    forms.Register(QStringLiteral("RptBS"), [] { return new finals::RptBS; });
    // FrmPNL and FrmBS are one class, FrmStatement, and the flag alone separates them: false for
    // FrmPNL, true for FrmBS. Swapping the flags would still compile and open the wrong statement
    // under each name.
    forms.Register(QStringLiteral("FrmPNL"), [] { return new finals::FrmStatement(false); });
    forms.Register(QStringLiteral("FrmBS"), [] { return new finals::FrmStatement(true); });
    forms.Register(QStringLiteral("FrmProfitShrDist11"), [] { return new finals::FrmProfitShrDist11; });
    // the VAT computation report
    forms.Register(QStringLiteral("rptTaxReportNew"), [] { return new vat::rptTaxReportNew; });
    forms.Register(QStringLiteral("RptLvTax"), [] { return new vat::RptLvTax; });
    forms.Register(QStringLiteral("RptNewTax"), [] { return new vat::RptNewTax; });
    forms.Register(QStringLiteral("frmColOptions"), [] { return new vat::frmColOptions; });
    // The trade windows start here; they are not part of the VAT group above.
    forms.Register(QStringLiteral("RptPhDtwse"), [] { return new trade::RptPhDtwse; });
    forms.Register(QStringLiteral("RptPhPrtyWse"), [] { return new trade::RptPhPrtyWse; });
    forms.Register(QStringLiteral("RptPhPrdWse"), [] { return new trade::RptPhPrdWse; });
    // A separate class, not RptPhPrdWse with an argument, so a change to one registration leaves
    // the other alone.
    forms.Register(QStringLiteral("RptPhPrdWsePnt13"), [] { return new trade::RptPhPrdWsePnt13; });
    forms.Register(QStringLiteral("RptPhSummary"), [] { return new trade::RptPhSummary; });
    forms.Register(QStringLiteral("frmPhPrtyWseSQL"), [] { return new trade::frmPhPrtyWseSQL; });
    // the quotation registers, the type-150 registers and the purchase-rate history
    using trade::ClassLayout;
    using Family = trade::ClassRegister::Family;
    // Two families times four layouts give eight names for the single class ClassRegister. Every
    // row must have the same three types, since the braced list is deduced from them. The row
    // "RptPrtyWsePur", for instance, becomes a factory that returns ClassRegister(Family::Type150,
    // ClassLayout::PartyWise).
    for (const auto& [name, family, layout] :
         {std::tuple{"RptSalesReport", Family::Classes, ClassLayout::General},
          std::tuple{"RptPartyWise", Family::Classes, ClassLayout::PartyWise},
          std::tuple{"RptProductWise", Family::Classes, ClassLayout::ProductWise},
          std::tuple{"RptSalesDatewise", Family::Classes, ClassLayout::DateWise},
          std::tuple{"RptPurReport", Family::Type150, ClassLayout::General},
          std::tuple{"RptPrtyWsePur", Family::Type150, ClassLayout::PartyWise},
          std::tuple{"RptPrdWsePur", Family::Type150, ClassLayout::ProductWise},
          std::tuple{"RptPurDatewise", Family::Type150, ClassLayout::DateWise}}) {
        // The loop variables refer to a temporary table that is gone when the loop ends, while the
        // factory runs later. Plain copies, captured by value, keep each factory's own pair;
        // capturing by reference would leave it dangling.
        const Family f = family;
        const ClassLayout l = layout;
        // The name is a char pointer known at run time, which QStringLiteral cannot take, hence
        // the conversion from Latin-1.
        forms.Register(QString::fromLatin1(name), [f, l] { return new trade::ClassRegister(f, l); });
    }
    forms.Register(QStringLiteral("rptPrdPurRate"), [] { return new trade::rptPrdPurRate; });
    // the area-wise, salesman-wise and cash/credit registers
    forms.Register(QStringLiteral("RptPhAreaWse"), [] { return new trade::AreaRegisterWindow(trade::AreaKind::Area); });
    // AreaRegisterWindow serves three names, and the AreaKind argument is the whole difference
    // between them. A further variant needs its own AreaKind value as well as a name.
    forms.Register(QStringLiteral("RptPhSManWse"), [] { return new trade::AreaRegisterWindow(trade::AreaKind::Salesman); });
    forms.Register(QStringLiteral("RptPhAreaWseShort"),
                   [] { return new trade::AreaRegisterWindow(trade::AreaKind::AreaShort); });
    // Stands outside the AreaKind scheme: a class of its own, built without arguments.
    forms.Register(QStringLiteral("rptSalCsCrPrhm"), [] { return new trade::rptSalCsCrPrhm; });
    // the windows of More Reports and the type-150 voucher print
    forms.Register(QStringLiteral("RptPrdWseAdv"), [] { return new trade::RptPrdWseAdv; });
    forms.Register(QStringLiteral("RptSummary"), [] { return new trade::RptSummary; });
    forms.Register(QStringLiteral("RptPendDC"), [] { return new trade::RptPendDC; });
    forms.Register(QStringLiteral("RptPur150"), [] { return new trade::RptPur150; });
    // batch stock, expiry, date-wise movement and stock log
    forms.Register(QStringLiteral("RptPhrmStk"), [] { return new stockledger::RptPhrmStk; });
    forms.Register(QStringLiteral("RptPhrmStkLedg"), [] { return new stockledger::RptPhrmStkLedg; });
    forms.Register(QStringLiteral("RptMedExp"), [] { return new stockledger::RptMedExp; });
    forms.Register(QStringLiteral("RptMedExp1"), [] { return new stockledger::RptMedExp1; });
    forms.Register(QStringLiteral("rptStkMntDtPrd"), [] { return new stockledger::rptStkMntDtPrd; });
    forms.Register(QStringLiteral("RptStkLog"), [] { return new stockledger::RptStkLog; });
    // the stock ledgers: one product, the group tree, party-wise, FIFO lots, free quantity
    forms.Register(QStringLiteral("RptStockLedger"), [] { return new stockledger::RptStockLedger; });
    forms.Register(QStringLiteral("RptStkLdgrTree"), [] { return new stockledger::RptStkLdgrTree; });
    forms.Register(QStringLiteral("RptStkLdgParty"), [] { return new stockledger::RptStkLdgParty; });
    forms.Register(QStringLiteral("RptStkLdgRate"), [] { return new stockledger::RptStkLdgRate; });
    forms.Register(QStringLiteral("RptFrQtyLdgTree"), [] { return new stockledger::RptFrQtyLdgTree; });
    // The classes change from stockledger to stocksum here, though the names keep the same style;
    // the namespace has to be checked when a line is copied from above.
    forms.Register(QStringLiteral("RptStkVal"), [] { return new stocksum::RptStkVal; });
    forms.Register(QStringLiteral("RptNonMovItm"), [] { return new stocksum::RptNonMovItm; });
    forms.Register(QStringLiteral("RptSlwMovItm"), [] { return new stocksum::RptSlwMovItm; });
    forms.Register(QStringLiteral("RptFstMovItm"), [] { return new stocksum::RptFstMovItm; });
    forms.Register(QStringLiteral("rptStkMntTree"), [] { return new stocksum::rptStkMntTree; });
    forms.Register(QStringLiteral("RptStkPosTree"), [] { return new stocksum::RptStkPosTree; });
    forms.Register(QStringLiteral("RptPrdGdnStk"), [] { return new stocksum::RptPrdGdnStk; });
    forms.Register(QStringLiteral("rptBnkStkSt"), [] { return new stocksum::rptBnkStkSt; });
    forms.Register(QStringLiteral("RptPrdWsePrft"), [] { return new stocksum::RptPrdWsePrft; });
    // the tax registers, bill-wise and product-wise
    forms.Register(QStringLiteral("RptTaxRegNew"), [] { return new taxreg::RptTaxRegNew; });
    forms.Register(QStringLiteral("RptTaxGold"), [] { return new taxreg::RptTaxGold; });
}

} // namespace reports
