#pragma once
// The registers that copy their vouchers into JVTempReg before printing: the journal, debit
// note and credit note registers (each voucher of two document types as its header row and
// line rows), and the expense and income summaries (one row per expense or income account
// with its debits, credits and opening amount). Each window holds one run; a new Ok replaces
// it, closing the window deletes it. A summary window prints once: Ok stays disabled after a
// run that found something. On the screen a register's run is written a window at a time
// (books::JVRunFill), its first window before the report shows; a summary's run is written
// whole, each of its rows summing an account over the period.

#include "reports/books/RegisterWindow.h"

#include <memory>

namespace books {

class JVRunFill;

// What tells one register of the family from another.
struct WorkRegisterKind {
    const char* form;
    const char* caption;
    const char* docId1;
    const char* docId2;
    const char* templateName;
    const char* title;        // the title formula's words before the period
    const char* buildLabel;   // the box of a failed build
    int topTwips;
    const char* groupType;    // the summaries: the accounts' group type; nullptr for the registers
};

class VoucherRegisterWindow : public RegisterWindow {
    Q_OBJECT
public:
    // Fills JVTempReg with the period's vouchers; false when none was found or the build
    // failed.
    bool FillRegRows();

protected:
    VoucherRegisterWindow(const WorkRegisterKind& kind, QWidget* parent);
    bool BuildRun() override { return FillRegRows(); }
    std::optional<report::Request> ReportRequest() override;
    void WindowWritten() override;

    const WorkRegisterKind& kind_;

private:
    // "Missing records in File2", once a run, when the run has a voucher without lines.
    void TellMissingLines();

    std::weak_ptr<JVRunFill> jvFill_;
    bool toldMissing_ = false;
};

class frmJVRegRpt : public VoucherRegisterWindow {
    Q_OBJECT
public:
    explicit frmJVRegRpt(QWidget* parent = nullptr);
};

class frmDebitNoteRegRpt : public VoucherRegisterWindow {
    Q_OBJECT
public:
    explicit frmDebitNoteRegRpt(QWidget* parent = nullptr);
};

class frmCreditNoteRegRpt : public VoucherRegisterWindow {
    Q_OBJECT
public:
    explicit frmCreditNoteRegRpt(QWidget* parent = nullptr);
};

class AccountSummaryWindow : public RegisterWindow {
    Q_OBJECT
public:
    // Fills JVTempReg with one row per account that has vouchers in the period; false when
    // nothing was found or the build failed.
    bool FillSummRows();

protected:
    AccountSummaryWindow(const WorkRegisterKind& kind, QWidget* parent);
    bool BuildRun() override { return FillSummRows(); }
    void Rendered() override;
    std::optional<report::Request> ReportRequest() override;

    const WorkRegisterKind& kind_;
};

class frmExpeSummRpt : public AccountSummaryWindow {
    Q_OBJECT
public:
    explicit frmExpeSummRpt(QWidget* parent = nullptr);
};

class frmIncoSummRpt : public AccountSummaryWindow {
    Q_OBJECT
public:
    explicit frmIncoSummRpt(QWidget* parent = nullptr);
};

} // namespace books
