#pragma once
// The ledger drill-down: a line of a ledger, cash or bank book or monthly account summary
// stands for one accounting voucher (File1). CallForms finds out whether that voucher is
// the posting of a trade document (a MdlsDefM row with EngnId 1 links it to the SP row that
// produced it) or a voucher entered by hand, hands the id to show to the entry form through
// lngCallTrnId, and opens the form that owns the document type through the form registry.
//
// The contract with the forms: an entry form reads lngCallTrnId in its Form_Load; when it
// is above 0 it shows that document (the SPId of a trade document, the File1Id of a
// voucher) and sets it back to 0. The registry runs Form_Load while it opens the form, so
// by the time CallForms returns the id has been taken, and CallForms leaves lngCallTrnId at
// 0 in every case: also when nothing opened, when a form nobody registered was asked for,
// and when the form was already open (it only comes to the front; its load does not run
// again and the document it shows stays), so no later form can load a stale document.

#include "shell/frame/FormRegistry.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>
#include <cstdint>

class QWidget;

namespace db {
class Connection;
}

namespace shell {

// What the drill-down opens for a document type.
struct DrillDownTarget {
    enum class Kind {
        Nothing,   // no entry form serves it
        Form,      // a registered form (single instance, or a new window for the purchase)
        Variant,   // the entry-form variant chosen for a menu item (ShowForm)
    };
    Kind kind = Kind::Nothing;
    QString name;             // form name (Form) or menu name (Variant)
    OpenMode mode = OpenMode::Single;
    QString caption;          // caption set on a new window; "" keeps the form's own
    int localDocId = 0;       // handed to the form as member "localDocId" when not 0
    bool voucher = false;     // a voucher form: it loads a File1Id, whatever the link says
    std::vector<std::pair<QByteArray, int>> members;   // further members handed to the form
};

// The target for a document type. posted: the voucher is the posting of a trade document
// (DecideFormFurFin); otherwise a voucher entered by hand (DecideFormYeskar), for which only
// the voucher types open a form:
//   62 frmCashDep, 63 frmCashWi, 67/136 frmRecVchrWP, 68 frmPayVchrWP, 69/138/139 frmJVWP,
//   70/137 frmJVDbtWP, 71 frmJVCdtWP;
// posted only: 7 variant of "mnuSales1", 8 of "mnuPurch1", 10 of "mnuDC1", 92 a new
//   FrmPurPhrmI (localDocId 92, caption "Purchase"), 93 FrmSalesPhrmI, 96 FrmSalRetPhrm,
//   97 FrmPurRetPhrm, 210 FrmSalesPhrmI as the retail bill; every other type (the
//   transfers ...) nothing.
DrillDownTarget DrillDownFor(int docId, bool posted);

// The request that opens a Form target.
OpenRequest DrillDownRequest(const DrillDownTarget& target);

// The drill-down from the voucher file1Id on the year connection; cnMaster is not used.
// Returns the window shown, or nullptr. A failing read shows the named box "Call Forms".
// A voucher form is always handed the voucher's own File1Id, also when a link row ties the
// voucher to another record (a commission entry, a patti sheet), whose id would make the
// form show some other voucher.
QWidget* CallForms(std::int32_t file1Id, db::Connection& cnYear, db::Connection& cnMaster,
                   FormRegistry& forms = FormRegistry::global());

// The two deciders CallForms runs once it has set lngCallTrnId: a voucher entered by hand
// (failures: named box "Decide Form Yeskar"), the posting of a document (failures: "Decide
// Form Vud Uza"; a File1 row that is not there is such a failure). Both leave lngCallTrnId
// at 0.
QWidget* DecideFormYeskar(std::int32_t file1Id, db::Connection& cnYear, FormRegistry& forms = FormRegistry::global());
QWidget* DecideFormFurFin(std::int32_t file1Id, db::Connection& cnYear, FormRegistry& forms = FormRegistry::global());

} // namespace shell
