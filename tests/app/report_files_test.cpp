// A report written to a file from a window of the main window names the file it wrote, with
// its full path, in an information box: the trial balance's own text page, a master list run
// through its template, and the preview's "Save as PDF".

#include "lib/ReportOutputWindow.h"
#include "platform/report/PrintDialogs.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPreview.h"
#include "shell/frame/FormRegistry.h"
#include "support/Keyboard.h"
#include "support/ScriptedBoxes.h"
#include "support/Windows.h"
#include "today_year_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class ReportFilesTest : public TodayYearTest {};

TEST_F(ReportFilesTest, AFileWrittenFromTheMainWindowIsNamedInABoxWithItsFullPath)
{
    const QString output = QDir(folder()).filePath(QStringLiteral("reports/output"));
    const struct {
        const char* window;
        const char* file;
    } cases[] = {
        {"rptTotBal", "tb_file.txt"},     // the trial balance's text page
        {"RptTermMst", "terms.pdf"},      // a list run through its template, as a PDF
        {"RptTermMst", "terms.txt"},      // and as text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.window);
        QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(name));
        testsupport::Settle();
        auto* w = qobject_cast<lib::ReportOutputWindow*>(form.data());
        ASSERT_NE(w, nullptr);
        w->optFile->setChecked(true);
        w->txtFileName->setText(QString::fromLatin1(c.file));
        const QString written = QDir(output).filePath(QString::fromLatin1(c.file));
        {
            ScriptedBoxes boxes;
            boxes.Expect(QStringLiteral("Report written to ") + written);
            EXPECT_TRUE(w->cmdOk_Click());
            ASSERT_EQ(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.Last().title, QStringLiteral("Information message"));
            EXPECT_EQ(boxes.Last().icon, int(ui::vbInformation));
        }
        EXPECT_TRUE(QFile::exists(written));
        shell::FormRegistry::global().Unload(name);
        testsupport::Settle();
    }
}

// The preview's "Save as PDF" names the file it saved.
class SaveTo : public report::PrintDialogs {
public:
    explicit SaveTo(QString path) : path_(std::move(path)) { previous_ = report::SetPrintDialogs(this); }
    ~SaveTo() override { report::SetPrintDialogs(previous_); }
    QString ChoosePdfFile(const QString&, QWidget*) override { return path_; }
    QString ChooseSaveFile(const QString&, const QString&, const QString&, QWidget*) override { return path_; }
    bool ChoosePrinter(QPrinter&, QWidget*) override { return false; }

private:
    QString path_;
    report::PrintDialogs* previous_ = nullptr;
};

TEST_F(ReportFilesTest, SaveAsPdfFromAPreviewIsNamedInABox)
{
    QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(QStringLiteral("RptTermMst")));
    testsupport::Settle();
    auto* w = qobject_cast<lib::ReportOutputWindow*>(form.data());
    ASSERT_NE(w, nullptr);
    w->optScreen->setChecked(true);
    ASSERT_TRUE(w->cmdOk_Click());
    testsupport::Settle();
    QPointer<report::ReportPreview> preview = w->LastPreview();
    ASSERT_NE(preview, nullptr);
    const QString saved = QDir(folder()).filePath(QStringLiteral("reports/output/terms_saved.pdf"));
    {
        SaveTo dialog(QStringLiteral("terms_saved.pdf"));
        ScriptedBoxes boxes;
        boxes.Expect(QStringLiteral("Report written to ") + saved);
        EXPECT_TRUE(preview->SaveAsPdf());
    }
    EXPECT_TRUE(QFile::exists(saved));
    if (preview)
        preview->close();
    shell::FormRegistry::global().Unload(QStringLiteral("RptTermMst"));
    testsupport::Settle();
}

} // namespace
