#pragma once
// "Select Company": the companies of a source folder's system database with their years as a
// tree; OK on a year hands the company and year back (TransferHandOver). One window for the
// merge (frmSelCmpPhrm) and the import (frmSelCompFur); the import's also gives the open
// company the account "Interest on Excise" when it lacks one.

#include "datatransfer/TransferRun.h"
#include "lib/Result.h"

#include <QDate>
#include <QDialog>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace datatransfer {

struct SourceYear {
    std::int16_t id = 0;
    QDate from, to;
};
struct SourceCompany {
    std::int16_t id = 0;
    QString name;
    std::vector<SourceYear> years;   // by first day
};

// The companies of the folder's QNSYSDB.mdb by name, each with its years; a refusal naming the
// file when it cannot be read.
lib::Result<std::vector<SourceCompany>> ReadSourceCompanies(const QString& folder);

// The tree's text of a year: "From   01/Apr/2025  To  31/Mar/2026".
QString YearNodeText(const QDate& from, const QDate& to);

// Adds account 24 "Interest on Excise" to the open company when it has no account 24.
void AddExciseInterestAct();

class frmSelCmpPhrm : public QDialog {
    Q_OBJECT
public:
    frmSelCmpPhrm(TransferVariant variant, const std::vector<SourceCompany>& companies, QWidget* parent = nullptr);

    QTreeWidget* TvwNewOld;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    void cmdOk_Click();

private:
    TransferVariant variant_;
};

} // namespace datatransfer
