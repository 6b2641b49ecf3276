#pragma once
// A company year with two parties of Sundry Debtors, Apex Chemists (A01) and Brio Stores (B01),
// a bank, an expense and a personal account, for the vouchers.

#include "entries/vouchers/RegisterForms.h"
#include "entries/vouchers/VoucherSave.h"
#include "lib/AppState.h"
#include "platform/sys/PasswordHash.h"
#include "shell/frame/FormRegistry.h"
#include "shell/frmEdtDelPass.h"
#include "support/CompanyYearTest.h"
#include "support/Keyboard.h"
#include "support/ScriptedDialogs.h"
#include "platform/ui/MsgBox.h"
#include "support/VoucherOpenItems.h"

#include <QDateEdit>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace vchtest {

inline constexpr std::int32_t kCash = 1;
inline constexpr std::int32_t kApex = 31;
inline constexpr std::int32_t kBrio = 32;
inline constexpr std::int32_t kBank = 33;
inline constexpr std::int32_t kRent = 34;
inline constexpr std::int32_t kPersGroup = 31;
inline constexpr std::int32_t kPerson = 35;    // a personal account (group type PERS)
inline constexpr std::int32_t kDsouza = 36;

class VoucherTest : public CompanyYearTest {
protected:
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        lib::AppState& s = App::state();
        s.dtYrFrDt = QDate(2010, 4, 1);
        s.dtYrToDt = QDate(2011, 3, 31);
        master().Execute(QStringLiteral("insert into ActGrpMst (ActGrpId, NewId, OldId, MnGrpId, ActGrpName, ActGrpType) "
                                        "values (?, 1, 1, 0, 'Staff', 'PERS')"),
                         {kPersGroup});
        addAccount(kApex, QStringLiteral("Apex Chemists"), QStringLiteral("A01"), 4);
        addAccount(kBrio, QStringLiteral("Brio Stores"), QStringLiteral("B01"), 4);
        addAccount(kBank, QStringLiteral("City Bank"), QStringLiteral("BK1"), 22);
        addAccount(kRent, QStringLiteral("Shop Rent"), QStringLiteral("EX1"), 9);
        addAccount(kPerson, QStringLiteral("Ravi Kumar"), QStringLiteral("P01"), kPersGroup);
        addAccount(kDsouza, QStringLiteral("D'Souza Traders"), QStringLiteral("DS1"), 4);
    }

    db::Connection& year() { return App::state().cnYear; }
    db::Connection& master() { return App::state().cnMaster; }

    void addAccount(std::int32_t id, const QString& name, const QString& code, std::int32_t group)
    {
        master().Execute(QStringLiteral("insert into ActMst (ActId, NewId, OldId, LocId, ActName, ActGrpId, ActUsrCode1) "
                                        "values (?, 1, 1, 1, ?, ?, ?)"),
                         {id, name, group, code});
    }

    static vouchers::VoucherLine Line(std::int32_t actId, double amount, std::int32_t underActId = 0)
    {
        vouchers::VoucherLine l;
        l.actId = actId;
        l.amount = amount;
        l.underActId = underActId;
        if (underActId > 0)
            l.grpType = QStringLiteral("PERS");
        return l;
    }

    // A voucher of the type with prefix R (or pref), the header account and lines, dated 10 May 2010.
    static vouchers::Voucher Make(vouchers::VchType type, std::int32_t header, std::vector<vouchers::VoucherLine> lines,
                                  const QString& pref = QStringLiteral("R"), std::int32_t no = 1)
    {
        vouchers::Voucher v;
        v.type = type;
        v.h.docPref = pref;
        v.h.docNo = no;
        v.h.docDate = QDate(2010, 5, 10);
        v.h.actId = header;
        v.h.grpId = header == kCash ? 2 : header == kBank ? 22 : 4;
        v.h.costId = 1;
        v.lines = std::move(lines);
        v.h.amount = v.Total();
        return v;
    }

    // Saves a new voucher with its bill-wise rows as listed (all allocated oldest first).
    vouchers::SavedVoucher SaveNew(const vouchers::Voucher& v) { return testsupport::SaveNewVoucher(v); }

    QStringList Rows(const QString& sql, const db::Params& params = {})
    {
        QStringList out;
        for (auto rs = year().OpenRecordset(sql, params); !rs.EOF_(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.FieldCount(); ++i)
                fields << rs[i].toString();
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }
    int Count(const QString& table)
    {
        return int(year().OpenRecordset(QStringLiteral("select count(*) from ") + table)[0].toInt());
    }
};

// A voucher window of the kind Window opened by its form's name, as the menu opens it, with the
// edit and delete password "Lock 7".
template <class Window>
class VoucherWindowTest : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        vouchers::RegisterForms(forms);
        App::state().cnSystem.Execute(QStringLiteral("update NewMst set EdtDelPass = ? where NewId = 1"),
                                      {sys::HashPassword(QStringLiteral("Lock 7"))});
    }
    void TearDown() override
    {
        delete window_;
        VoucherTest::TearDown();
    }

    Window* Open(const char* form)
    {
        shell::OpenRequest request(QString::fromLatin1(form), shell::OpenMode::New);
        window_ = qobject_cast<Window*>(forms.Open(request));
        if (!window_)
            return nullptr;
        window_->show();
        Activate(window_);
        testsupport::Settle();
        return window_;
    }

    static void Activate(QWidget* w)
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Leaves the focused control for `to` as Tab does.
    static void Leave(QWidget* to)
    {
        to->setFocus(Qt::TabFocusReason);
        testsupport::Settle();
    }

    // A voucher begun under the prefix by the keys, dated in the year.
    void Begin(Window* w, const QString& pref)
    {
        Activate(w);
        w->txtDocNo0->setFocus();
        w->txtDocNo0->selectAll();
        testsupport::Type(pref);
        testsupport::Press(Qt::Key_Tab);
        testsupport::Settle();
        boxes.Expect(QStringLiteral("Do you want to add new voucher?"), ui::vbYes);
        testsupport::Press(Qt::Key_Tab);
        testsupport::Settle();
        w->DTPDate->setDate(QDate(2010, 5, 10));
    }

    // The saved voucher of that number shown.
    void ShowNo(Window* w, const QString& pref, int no)
    {
        Activate(w);
        w->txtDocNo0->setText(pref);
        w->txtDocNo1->setFocus();
        w->txtDocNo1->setText(QString::number(no));
        Leave(w->txtDocNo0);
    }

    // The password box answered with the typed password.
    void Password(const QString& typed)
    {
        dialogs.On<shell::frmEdtDelPass>(QStringLiteral("frmEdtDelPass"), [typed](shell::frmEdtDelPass& box) {
            box.txtPassword->setText(typed);
            box.cmdOK->click();
        });
    }

    shell::FormRegistry forms;
    ScriptedDialogs dialogs;
    QPointer<Window> window_;
};

} // namespace vchtest
