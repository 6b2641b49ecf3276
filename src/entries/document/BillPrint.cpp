#include "entries/document/BillPrint.h"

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
    for (const char* option : {destination, mode})
        if (auto* button = w->findChild<QRadioButton*>(QString::fromLatin1(option)))
            button->setChecked(true);
    QMetaObject::invokeMethod(w, "cmdOk_Click");
    forms.Unload(kBillPrintForm);
}

} // namespace entries
