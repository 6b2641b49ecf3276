/*
 * Prints a bill through the bill print form: PrintBillDirect loads the form, fills it and presses
 * its OK button from code, while PrintPostedDoc puts the document into the shared hand-over and
 * opens the form as a modal window.
 */
#include "entries/document/BillPrint.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "printing/PrintHandOver.h"
#include "printing/text/mdlTextPrint.h"
#include "shell/frame/FormRegistry.h"

#include <QRadioButton>
#include <QWidget>

namespace entries {

void PrintBillDirect(const PrintedDoc& b, const char* destination, const char* mode)
{
    shell::FormRegistry& forms = shell::FormRegistry::global();
    QWidget* w = forms.Load(kBillPrintForm);
    if (!w) {
        shell::ShowFormNotAvailable();
        return;
    }
    w->setWindowTitle(b.caption);
    w->setProperty("lngPartyId", b.partyId);
    w->setProperty("dtDocDate1", b.date);
    w->setProperty("dblBilAmt", b.net);
    // A name that matches no radio button is passed over, leaving the form's own choice.
    for (const char* option : {destination, mode})
        if (auto* button = w->findChild<QRadioButton*>(QString::fromLatin1(option)))
            button->setChecked(true);
    QMetaObject::invokeMethod(w, "cmdOk_Click");
    forms.Unload(kBillPrintForm);
}

void PrintPostedDoc(const TradeDocKind& kind, int docId, std::int32_t spId, const QString& caption)
{
    db::Connection& cn = App::state().cnYear;
    const std::int32_t file1Id = ReadTradeDocKeys(cn, kind, spId).file1Id;
    // Read before the hand-over is touched, so a throw here leaves it as it was.
    const double net =
        lib::GetScalarOrThrow(cn, QStringLiteral("Select DocAmt from File1 where File1Id = ?"), {file1Id}).toDouble();
    printing::PrintHandOver& h = printing::PrintHandOver::Get();
    const int savedType = h.intDocId;
    h.lngPrnTrnId = spId;
    h.strAmtInWords = printing::QnToWords(net, 0);
    h.intDocId = docId;
    shell::FormRegistry::global().Open(shell::OpenRequest(kBillPrintForm, shell::OpenMode::Modal).caption(caption));
    // Only the document type is put back once the modal form is done; the id and the words stay
    // set.
    h.intDocId = savedType;
}

} // namespace entries
