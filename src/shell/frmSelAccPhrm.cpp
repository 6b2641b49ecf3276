#include "shell/frmSelAccPhrm.h"

#include "lib/AppState.h"
#include "lib/LibFun01.h"
#include "maintenance/MdlUpDatPhrm.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "shell/FormRegistry.h"
#include "shell/frmLoginPharma.h"
#include "shell/MDIPharma.h"
#include "shell/QNConnect.h"
#include "shell/SubMainPharma.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shell {

namespace {

void readList(lib::SharedList& list, const QString& sql, const db::Params& params)
{
    // Read whole before replacing, so a failed read leaves the list as it was.
    auto rs = App::state().cnMaster.OpenRecordset(sql, params);
    lib::SharedList read;
    read.columns = rs.FieldNames();
    read.rows = rs.ReadAll();
    list = std::move(read);
}

// The product pickers stay loaded hidden after a login; a new company unloads them.
void UnloadPickers()
{
    for (QWidget* w : QApplication::allWidgets()) {
        const QString n = w->objectName();
        if (n == QLatin1String("FrmPrdSelect") || n == QLatin1String("FrmProductMaster")) {
            w->close();
            w->deleteLater();
        }
    }
}

QString fmtTreeDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MMM/yyyy"));
}

} // namespace

frmSelAccPhrm::frmSelAccPhrm(MDIPharma* main) : QDialog(main), main_(main)
{
    setObjectName(QStringLiteral("frmSelAccPhrm"));
    setWindowTitle(QStringLiteral("Select Company"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(506, 328);
    move(main ? main->geometry().topLeft() + QPoint(167, 87) : QPoint(167, 87));

    TvwNewOld = new QTreeWidget(this);
    TvwNewOld->setObjectName(QStringLiteral("TvwNewOld"));
    TvwNewOld->setHeaderHidden(true);
    TvwNewOld->setColumnCount(1);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TvwNewOld);
    layout->addLayout(buttons);

    connect(TvwNewOld, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { strKey_ = item->data(0, Qt::UserRole).toString(); });
    connect(TvwNewOld, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            strKey_ = item->data(0, Qt::UserRole).toString();
    });
    connect(TvwNewOld, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { strKey_ = item->data(0, Qt::UserRole).toString(); });
    connect(TvwNewOld, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent())
            cmdOk_Click();
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmSelAccPhrm::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelAccPhrm::cmdCancel_Click);

    FillCompanyTree();
}

void frmSelAccPhrm::FillCompanyTree()
{
    strKey_.clear();
    FillCompanyYearTree(TvwNewOld);
}

void FillCompanyYearTree(QTreeWidget* tree)
{
    tree->clear();
    lib::AppState& s = App::state();
    if (!s.cnSystem2.IsOpen())
        return;
    try {
        auto companies = s.cnSystem2.OpenRecordset(QStringLiteral("Select * from NewMst order by NewName"));
        for (; !companies.EOF_(); companies.MoveNext()) {
            const auto newId = companies[QStringLiteral("NewId")].toInt();
            auto* node = new QTreeWidgetItem(tree, QStringList(companies[QStringLiteral("NewName")].toString()));
            node->setData(0, Qt::UserRole, QStringLiteral("N%1").arg(newId));
            auto years = s.cnSystem2.OpenRecordset(
                QStringLiteral("Select * from OldMst where NewId = ? order by OldFrDt"), {newId});
            for (; !years.EOF_(); years.MoveNext()) {
                const QString text = QStringLiteral("From   ") + fmtTreeDate(years[QStringLiteral("OldFrDt")].toDate()) +
                                     QStringLiteral("  To  ") + fmtTreeDate(years[QStringLiteral("OldToDt")].toDate());
                auto* year = new QTreeWidgetItem(node, QStringList(text));
                year->setData(0, Qt::UserRole, QStringLiteral("O%1").arg(years[QStringLiteral("OldId")].toInt()));
            }
        }
        tree->expandAll();
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("The list of companies could not be read.\r\n") + e.description(),
                   ui::vbCritical, QStringLiteral("Critical message"));
    }
}

bool frmSelAccPhrm::SelectYear(std::int16_t oldId)
{
    const QString key = QStringLiteral("O%1").arg(oldId);
    for (int i = 0; i < TvwNewOld->topLevelItemCount(); ++i) {
        QTreeWidgetItem* c = TvwNewOld->topLevelItem(i);
        for (int j = 0; j < c->childCount(); ++j)
            if (c->child(j)->data(0, Qt::UserRole).toString() == key) {
                TvwNewOld->setCurrentItem(c->child(j));
                strKey_ = key;
                return true;
            }
    }
    return false;
}

void frmSelAccPhrm::cmdOk_Click()
{
    QTreeWidgetItem* node = TvwNewOld->currentItem();
    if (strKey_.isEmpty() || strKey_.startsWith(QLatin1Char('N')) || !node || !node->parent()) {
        ui::MsgBox(QStringLiteral("Please select year."), ui::vbInformation, QStringLiteral("Validation Message"));
        return;
    }
    const auto newId = std::int16_t(node->parent()->data(0, Qt::UserRole).toString().mid(1).toInt());
    const auto oldId = std::int16_t(node->data(0, Qt::UserRole).toString().mid(1).toInt());
    if (!OpenCompanyYear(newId, oldId, node->parent()->text(0), main_))
        return;   // stays on the selection
    close();
    ShowLogin(main_);
}

void frmSelAccPhrm::cmdCancel_Click()
{
    close();
}

void OpenSharedLists()
{
    lib::AppState& s = App::state();
    const QString prd = QStringLiteral("Select * from PrdMst where NewId = ? Order by PrdName");
    for (lib::SharedList* list : {&s.rsPrdList, &s.rsPrdFind, &s.rsPrdSrch}) {
        readList(*list, prd, {s.intNewId});
        // The lists are searched by upper-case name and code.
        for (const char* col : {"PrdName", "PrdCode"}) {
            const int c = list->column(QString::fromLatin1(col));
            if (c >= 0)
                for (auto& row : list->rows)
                    if (!row[size_t(c)].isNull())
                        row[size_t(c)] = row[size_t(c)].toString().toUpper();
        }
    }
    ReadPartyList();
    readList(s.rsUnitList, QStringLiteral("Select * from UnitMst Order by UnitSName"), {});
}

void ReadPartyList()
{
    lib::AppState& s = App::state();
    readList(s.rsActList,
             QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                            "ActMst.ActGrpId = ActGrpMst.ActGrpId and ActGrpType in "
                            "('ASST', 'LIAB', 'EMPY', 'PRTY', 'CASH') order by ActName"),
             {s.intNewId});
}

bool OpenCompanyYear(std::int16_t newId, std::int16_t oldId, const QString& companyName, MDIPharma* main)
{
    lib::AppState& s = App::state();
    auto fail = [&](const QString& text) {
        CloseConnections();
        // The catalogue belongs to the program, not to the company: keep it open.
        try {
            s.cnDatSet.Open(s.strDatSetPath);
        } catch (const db::DbError&) {
        }
        s.intNewId = 0;
        s.intOldId = 0;
        s.strYrFilter = BuildYearFilter(0, 0, s.strSttsId);
        if (main) {
            main->SetPanel(1, QString());
            main->SetPanel(2, QString());
        }
        ui::MsgBox(text, ui::vbCritical, QStringLiteral("Critical message"));
        return false;
    };

    s.intNewId = newId;
    s.intOldId = oldId;
    try {
        auto rs = s.cnSystem2.OpenRecordset(QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {newId});
        if (rs.EOF_()) {
            ui::MsgBox(QStringLiteral("Some critical error occured while opening the company."), ui::vbCritical,
                       QStringLiteral("Critical message"));
            s.intNewId = 0;
            s.intOldId = 0;
            return false;
        }
        const db::Value res1 = rs[0];
        rs.Close();
        // Positions 1 and 2 of the preference string always exist.
        if (!res1.isNull()) {
            QString r = res1.toString();
            const QString before = r;
            if (r.size() < 1)
                r = QStringLiteral("0") + r.mid(1, 49);
            if (r.size() < 2)
                r = r.left(1) + QStringLiteral("0") + r.mid(2, 48);
            if (r != before) {
                db::Transaction tr(s.cnSystem2);
                s.cnSystem2.Execute(QStringLiteral("Update NewMst set NewRes1 = ? where NewId = ?"), {r, newId});
                tr.Commit();
            }
        }
        auto yr = s.cnSystem2.OpenRecordset(QStringLiteral("Select OldFrDt, OldToDt from OldMst where OldId = ?"),
                                            {oldId});
        if (yr.EOF_())
            return fail(QStringLiteral("The financial year could not be found. Please select the year again."));
        s.dtYrFrDt = yr[0].toDate();
        s.dtYrToDt = yr[1].toDate();
    } catch (const db::DbError& e) {
        return fail(QStringLiteral("The company could not be opened.\r\n") + e.description());
    }

    if (main) {
        main->SetPanel(1, companyName);
        main->SetPanel(2, s.dtYrFrDt.toString(QStringLiteral("dd-MMM-yyyy")) + QStringLiteral(" - ") +
                              s.dtYrToDt.toString(QStringLiteral("dd-MMM-yyyy")));
    }
    const QString error = OpenCompanyYearJet();
    if (!error.isEmpty())
        return fail(QStringLiteral("The files of this company and year could not be opened.\r\n") + error);

    LoadCompanyInfo(newId, s.cnSystem2);
    s.strYrFilter = BuildYearFilter(s.intNewId, s.intOldId, s.strSttsId);
    try {
        OpenSharedLists();
    } catch (const db::DbError& e) {
        return fail(QStringLiteral("The company's masters could not be read.\r\n") + e.description());
    }
    maintenance::AddSalesmenGrp(s.cnMaster);
    UnloadPickers();
    return true;
}

frmSelAccPhrm* ShowCompanySelection(MDIPharma* main)
{
    FormRegistry& forms = FormRegistry::global();
    const bool wasOpen = forms.Instance(QStringLiteral("frmSelAccPhrm")) != nullptr;
    auto* sel = qobject_cast<frmSelAccPhrm*>(forms.Open(OpenRequest(QStringLiteral("frmSelAccPhrm"))));
    if (sel && wasOpen)
        sel->FillCompanyTree();
    return sel;
}

} // namespace shell
