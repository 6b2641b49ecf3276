#pragma once
// The registers whose template reads the vouchers of the year file itself, selected by the
// window's choices: the receipt register (with its cheque deposit lists) and the payment
// register, for all or one cash or bank account and all or one party; the cash deposit and
// cash withdrawal registers of one bank; the expense and income registers, the payments and
// receipts on expense or income accounts, for all or one cash or bank account.

#include "reports/books/RegisterWindow.h"

class QComboBox;
class QRadioButton;

namespace books {

// What tells one register from another.
struct VoucherRegisterKind {
    const char* form;
    const char* caption;
    QStringList docIds;
    const char* templateName;
    const char* title;            // the title formula's words before the account's name
    RegisterWindow::Start start;
    int left, top, width, height; // twips
    bool offersAll;               // "All" or "Selected" cash or bank account; else one bank
    const char* partyFrame;       // the party's frame ("Debit Account"), nullptr: none
    const char* partyPrefix;      // "dr" or "cr": the names of the party's boxes
    const char* lineGroupType;    // the line account's group type (EXPN, INCO), nullptr: any
};

class CashBankRegister : public RegisterWindow {
    Q_OBJECT
public:
    AccountIdPair* account;             // txtaccount, cboAccount
    QRadioButton* optall = nullptr;
    QRadioButton* optselected = nullptr;
    AccountIdPair* party = nullptr;     // the receipt and payment registers
    QRadioButton* optPartyAll = nullptr;
    QRadioButton* optPartySelected = nullptr;

    // The rows the template takes and its formulas, as Ok hands them over.
    report::Request RegisterRequest() const;

protected:
    CashBankRegister(const VoucherRegisterKind& kind, QWidget* parent);
    bool CheckCriteria() override;
    std::optional<report::Request> ReportRequest() override { return RegisterRequest(); }
    // The template and the title's words; the receipt register's lists choose their own.
    virtual QString TemplateName() const;
    virtual QString TitleText() const;
    virtual void AddConditions(report::Request&) const {}

    const VoucherRegisterKind& kind_;
};

class frmRcptRegRpt : public CashBankRegister {
    Q_OBJECT
public:
    explicit frmRcptRegRpt(QWidget* parent = nullptr);

    QRadioButton* optSortDt;
    QRadioButton* optSortNo;
    QComboBox* cmbList;   // the cheque deposit lists 1 to 3; none chosen at first

protected:
    QString TemplateName() const override;
    QString TitleText() const override;
    void AddConditions(report::Request& rq) const override;

private:
    int List() const;
};

class frmPayRegRpt : public CashBankRegister {
    Q_OBJECT
public:
    explicit frmPayRegRpt(QWidget* parent = nullptr);
};

class frmCshDepRegRpt : public CashBankRegister {
    Q_OBJECT
public:
    explicit frmCshDepRegRpt(QWidget* parent = nullptr);
};

class frmCshWthRegRpt : public CashBankRegister {
    Q_OBJECT
public:
    explicit frmCshWthRegRpt(QWidget* parent = nullptr);
};

class frmExpeRpt : public CashBankRegister {
    Q_OBJECT
public:
    explicit frmExpeRpt(QWidget* parent = nullptr);
};

class frmIncoRpt : public CashBankRegister {
    Q_OBJECT
public:
    explicit frmIncoRpt(QWidget* parent = nullptr);
};

} // namespace books
