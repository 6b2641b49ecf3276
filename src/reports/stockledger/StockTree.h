#pragma once
// The product-group tree of the stock windows that take many products, and the list window
// that shows a run of them grouped.
//
// GroupTree: main groups ("M" and PrdGrpMnId) with their sub groups ("S" and PrdGrpId) under
// them, each with a tick; ticking a main group gives its sub groups the same state, "Select
// All" ticks or clears every node.
//
// LedgerList ("Ledger", "Free Qty Ledger"): the rows of a run of StkLdgr by main group, sub
// group, product and row key: a heading row for each main group (bold), sub group (bold
// magenta) and product (blue, with its unit), the product's lines, and the totals of the
// received and issued quantities per product, sub group and main group, a blank row before
// each new heading. Twelve columns, the last three (the line's source) hidden. A click in the
// list does nothing. The run is read as the list is looked through (books::BookListModel): the
// list holds the lines of only a few pages around the ones in view.

#include "platform/db/Connection.h"
#include "reports/stockledger/StockLedgerFill.h"

#include <QColor>
#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLayout;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTreeView;

namespace books {
class BookListModel;
}

namespace stockledger {

class GroupTree : public QObject {
    Q_OBJECT
public:
    GroupTree(QWidget* window, QLayout* into);
    QTreeWidget* TvwPrd;
    QCheckBox* chSel;

    // The company's groups, every node unticked. Throws db::DbError.
    void Fill();
    // The ids of the ticked sub groups, in node order.
    std::vector<std::int32_t> TickedSubGroups() const;
    // The node of a main group ("M12") or sub group ("S34"); nullptr when there is none.
    QTreeWidgetItem* Node(const QString& key) const;

private:
    void NodeChanged(QTreeWidgetItem* item);
    bool cascading_ = false;
};

// One row of the list: its twelve cells and its look.
struct ListRow {
    enum class Kind { Blank, MainGroup, SubGroup, Product, Line, ProductTotal, SubGroupTotal, MainGroupTotal };
    Kind kind = Kind::Line;
    QStringList cells;
};

// The list's rows made from a run's rows as they are read in the list's order (the columns
// of the list's query): a row's headings and line when it comes, the totals it closes once the
// next row, or the end, is known. Each tells the rows it makes; with `out` null none is made.
class LedgerListRowsOf {
public:
    explicit LedgerListRowsOf(QString dateFormat) : dateFormat_(std::move(dateFormat)) {}
    int Add(std::vector<db::Value> row, std::vector<ListRow>* out);
    // The run's last row has come.
    int End(std::vector<ListRow>* out);

private:
    struct Totals {
        double rct = 0, isu = 0;
    };
    int Close(const std::vector<db::Value>* next, std::vector<ListRow>* out);

    QString dateFormat_;
    std::vector<db::Value> current_;
    bool mainDue_ = true, subDue_ = true, prdDue_ = true;
    int lines_ = 0;
    Totals prd_, sub_, mn_;
};

// The rows of the run, as the list shows them; dates in dateFormat. Throws db::DbError.
std::vector<ListRow> LedgerListRows(db::Connection& work, std::int64_t key, const QString& dateFormat);

// " <title>  From : <start> To : <end>  " and " For Godown <name>" or " For All Godowns": the
// heading of the stock list windows.
QString StockListHeading(const QString& title, const QDate& from, const QDate& to, const QString& dateFormat,
                         std::int16_t gdnId, const QString& gdnName);
// The stock ledger's: StockListHeading with "Stock Ledger".
QString LedgerListHeading(const QDate& from, const QDate& to, const QString& dateFormat, std::int16_t gdnId,
                          const QString& gdnName);

class LedgerList : public QDialog {
    Q_OBJECT
public:
    // printable: with "Text Mode", "Graphics Mode" and "&Print".
    LedgerList(const char* name, const char* caption, bool printable, QWidget* parent = nullptr);

    QTreeView* lvwLedger;
    QLabel* lblHdng;
    QRadioButton* optText = nullptr;
    QRadioButton* optWin = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose;

    // Shows the heading (also in the list's "Tag" for printing) and the run of the key as the
    // clerk looks through it, `page` rows at a time; buildLabel: the box of a part of the run
    // that fails to be written, the rows before it listed (a read that fails shows "(Loading)").
    void Feed(const QString& heading, std::int64_t key, const QString& dateFormat, const QString& buildLabel,
              int page = StkLdgrFill::kFirstPart);
    // The rows of the run not yet known to the list, read on.
    bool CanFetchMore() const;
    void FetchMore();
    // Neither mode chosen: the box that asks for one; else the whole run printed in the mode.
    bool cmdPrint_Click();
    books::BookListModel* Lines() const { return lines_; }

private:
    books::BookListModel* lines_;
};

} // namespace stockledger
