#include "entries/stockadj/StockAdjPrint.h"

#include "printing/PrintHandOver.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frame/ReportHandOver.h"

namespace entries::stockadj {

QString PrintFormOf(const StockAdjType& type)
{
    return type.batches ? QStringLiteral("RptPhrmStock") : QStringLiteral("RptStock");
}

void PrintStockAdj(const StockAdjType& type, std::int32_t sf1Id)
{
    printing::PrintHandOver& h = printing::PrintHandOver::Get();
    h.intDocId = type.docId;
    h.lngPrnTrnId = sf1Id;
    // The stock print windows take the type from the report hand-over and the document's SF1
    // id as their lngTemp.
    shell::ReportHandOver::Get().intDocId = std::int16_t(type.docId);
    shell::FormRegistry& forms = shell::FormRegistry::global();
    const QString name = PrintFormOf(type);
    if (!forms.IsRegistered(name)) {
        shell::ShowFormNotAvailable();
        return;
    }
    forms.Open(shell::OpenRequest(name, shell::OpenMode::Modal)
                   .member("lngTemp", qlonglong(sf1Id))
                   .caption(QString::fromLatin1(type.printCaption)));
}

} // namespace entries::stockadj
