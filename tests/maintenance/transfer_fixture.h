#pragma once
// A target company year open as after company selection (01/04/2025 to 31/03/2026) and a
// source data folder beside it holding company 5 with its year 3 over the same dates.

#include "datatransfer/TransferRun.h"
#include "lib/AppState.h"
#include "support/CompanyFixture.h"
#include "support/CompanyYearTest.h"
#include "platform/ui/FolderChooser.h"
#include "support/ProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>

// Answers the folder chooser with one folder while it lives.
class OneFolder : public ui::FolderChooser {
public:
    explicit OneFolder(QString folder) : folder_(std::move(folder)) { before_ = ui::SetFolderChooser(this); }
    ~OneFolder() override { ui::SetFolderChooser(before_); }
    QString Choose(const QString&, const QString&, QWidget*) override { return folder_; }

private:
    QString folder_;
    ui::FolderChooser* before_ = nullptr;
};

class TransferTest : public CompanyYearTest {
protected:
    testsupport::CompanyParams companyParams() const override
    {
        return {1, 1, QStringLiteral("Alpha"), QDate(2025, 4, 1), QDate(2026, 3, 31)};
    }
    void SetUp() override
    {
        CompanyYearTest::SetUp();
        // As company selection leaves them.
        lib::AppState& s = App::state();
        s.strCompName = QStringLiteral("Alpha");
        s.dtYrFrDt = QDate(2025, 4, 1);
        s.dtYrToDt = QDate(2026, 3, 31);
        src = testsupport::MakeProgramFolder();
        srcYearFile = testsupport::MakeCompany(src->path(), {5, 3, QStringLiteral("Source Co"), QDate(2025, 4, 1),
                                                             QDate(2026, 3, 31)});
    }
public:
    QString srcPath(const QString& name) const { return src->path() + QLatin1Char('/') + name; }
    // A statement on the source company's master file.
    void srcMaster(const QString& sql, const db::Params& params = {})
    {
        db::Connection cn;
        cn.Open(srcPath(QStringLiteral("M5.sdb")));
        cn.Execute(sql, params);
    }
protected:
    datatransfer::TransferSource Source() const
    {
        return {src->path(), 5, 3, QStringLiteral("Source Co  \n (From 01-Apr-2025  To 31-Mar-2026)")};
    }
    // Rows of the open company's master file, "|" between fields and "\n" between rows.
    QString Rows(const QString& sql, const db::Params& params = {})
    {
        auto rs = App::state().cnYear.OpenRecordset(sql, params);
        QStringList rows;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs.FieldCount(); ++i)
                fields << rs[i].toString();
            rows << fields.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }
    std::int64_t Count(const QString& table)
    {
        return App::state().cnYear.OpenRecordset(QStringLiteral("select count(*) from ") + table)[0].toInt();
    }
    QStringList LogLines(const QString& name = QStringLiteral("KMerge.log"))
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(f.readAll());
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    std::unique_ptr<QTemporaryDir> src;
    QString srcYearFile;
};
