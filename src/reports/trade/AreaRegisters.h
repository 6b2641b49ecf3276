#pragma once
// The wholesale sales registers by sales area (RptPhAreaWse), by salesman (RptPhSManWse) and
// the short area-wise register (RptPhAreaWseShort), for all areas or salesmen or one. A
// document keeps its area in SP.RemvTime as the text of the area's id (a text that is not a
// whole number counts as area 0) and its salesman in SP.SManId, an account of group 23.
//
// The short register writes the documents of the type in the year with their area into the
// work table TmpArea under its run's own key, in one transaction, and prints that run's rows.

#include "reports/trade/RegisterWindow.h"

namespace trade {

enum class AreaKind { Area, Salesman, AreaShort };

struct AreaChoice {
    AreaKind kind = AreaKind::Area;
    int docId = 0;
    Period period;
    std::optional<std::int32_t> itemId;   // the one area or salesman
    std::int64_t runKey = 0;              // the short register's run
};

// "RptPhAreaWse.rpt", "RptPhSManWse.rpt" or "RptPhAreaWseSort.rpt"; the challan template
// "rptPhPrtyWseDc.rpt" for goods received notes and challans (94, 95).
QString AreaTemplate(AreaKind kind, int docId);
// "Area Wise Sales Invoice Report - from 01/04/2025 to 30/04/2025"; the salesman and short
// registers name retail sales (210) "Sales Invoice" too.
QString AreaTitle(AreaKind kind, int docId, const Period& period);
report::Request AreaRegister(const AreaChoice& choice);

// The areas (AreaName) or salesmen (accounts of group 23) of the company by name.
struct NamedId {
    std::int32_t id;
    QString name;
};
std::vector<NamedId> AreaItems(AreaKind kind);
// The id of the area or salesman of that name (trimmed, case-blind); 0 when none.
std::int32_t FindAreaItem(AreaKind kind, const QString& name);

// Writes every document of the type in the year (SPId and area as a number) under a new run
// key, the run of oldKey deleted in the same transaction; returns the key. Throws db::DbError
// (nothing written, no key kept).
std::int64_t WriteAreaRun(db::Connection& dataWork, int docId, std::int64_t oldKey);

class AreaRegisterWindow : public RegisterWindow {
    Q_OBJECT
public:
    AreaRegisterWindow(AreaKind kind, QWidget* parent = nullptr);

    QRadioButton* OptAll;
    QRadioButton* OptSelected;
    QComboBox* CmbSelected;

    // Leaving the name box: a name not in the master shows its box; false keeps the focus.
    bool CmbSelected_Validate();
    // The id the name box holds (0 for an empty or unknown name).
    std::int32_t ChosenId() const;
    AreaChoice Choice() const;

protected:
    bool PeriodChecks() override;
    bool OwnChecks() override;
    bool FillWorkTable() override;
    report::Request Register() override;

private:
    AreaKind kind_;
};

} // namespace trade
