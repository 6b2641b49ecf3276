// Shipped templates in a shop's report folder: an earlier release's file left as it was is
// replaced by this release's template, a file the shop made its own never is; and every template
// the program ships is known among the shipped versions, so the next release can tell it apart.
#include "platform/report/ReportError.h"
#include "platform/report/ShippedTemplates.h"
#include "support/FileContents.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

static void InitTradeTemplates()
{
    Q_INIT_RESOURCE(trade_reports);
}

namespace {

const QString kTrade = QStringLiteral(":/reports/trade");
const QString kName = QStringLiteral("RptPhDtWse");

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The date-wise register as an earlier release shipped it: it grouped the bills' joined lines.
QByteArray EarlierRelease()
{
    return testsupport::FileBytes(QStringLiteral(TARVELO_REPORTS_TEST_DIR "/templates/RptPhDtWse.earlier.rpt.json"));
}

QByteArray ThisRelease()
{
    return report::TemplateToJson(report::ShippedTemplate(kTrade, kName));
}

QByteArray Edited(QByteArray json)
{
    const QByteArray from = "\"caption\": \"Party\"";
    EXPECT_TRUE(json.contains(from));
    return json.replace(from, "\"caption\": \"Customer\"");
}

struct FolderCase {
    const char* what;
    const char* fileName;   // as found in the folder
    std::function<QByteArray()> before;
    bool replaced;          // by this release's template; otherwise kept byte for byte
};

class ShippedTemplateFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override { InitTradeTemplates(); }
};

TEST_P(ShippedTemplateFolder, AnEarlierReleasesFileIsRenewedAndTheShopsOwnIsKept)
{
    const FolderCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString::fromLatin1(c.fileName));
    const QByteArray before = c.before();
    WriteAll(path, before);

    EXPECT_EQ(report::EnsureShippedTemplate(kTrade, kName, dir.path()), path) << c.what;
    if (c.replaced)
        EXPECT_EQ(testsupport::FileBytes(path), ThisRelease()) << c.what;
    else
        EXPECT_EQ(testsupport::FileBytes(path), before) << c.what;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(c.fileName)}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShippedTemplateFolder,
    ::testing::Values(
        FolderCase{"an earlier release's file as shipped", "RptPhDtWse.rpt.json", EarlierRelease, true},
        FolderCase{"the same, as an earlier program wrote it out",
                   "RptPhDtWse.rpt.json",
                   [] { return report::TemplateToJson(report::TemplateFromJson(EarlierRelease(), kName)); }, true},
        FolderCase{"an earlier release's file, its name in another case", "rptphdtwse.rpt.json", EarlierRelease, true},
        FolderCase{"an earlier release's file with a caption the shop changed", "RptPhDtWse.rpt.json",
                   [] { return Edited(EarlierRelease()); }, false},
        FolderCase{"this release's template with a caption the shop changed", "RptPhDtWse.rpt.json",
                   [] { return Edited(ThisRelease()); }, false},
        FolderCase{"this release's template spaced otherwise", "RptPhDtWse.rpt.json",
                   [] { return ThisRelease().replace("\n  ", "\n    "); }, false},
        FolderCase{"another shipped template under this name", "RptPhDtWse.rpt.json",
                   [] { return report::TemplateToJson(report::ShippedTemplate(kTrade, QStringLiteral("RptDailyCashCrd"))); },
                   false},
        FolderCase{"a file that is not a template", "RptPhDtWse.rpt.json", [] { return QByteArray("{ \"columns\": "); },
                   false}));

TEST(ShippedTemplateFile, AMissingFileIsWrittenAndAFileJudgedOnceIsJudgedAgainWhenItChanges)
{
    InitTradeTemplates();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = report::EnsureShippedTemplate(kTrade, kName, dir.path());
    EXPECT_EQ(testsupport::FileBytes(path), ThisRelease());

    // The shop edits it: kept, however often the report opens.
    WriteAll(path, Edited(ThisRelease()));
    report::EnsureShippedTemplate(kTrade, kName, dir.path());
    report::EnsureShippedTemplate(kTrade, kName, dir.path());
    EXPECT_EQ(testsupport::FileBytes(path), Edited(ThisRelease()));

    // An earlier release's file copied back over it is renewed on the next opening.
    WriteAll(path, EarlierRelease() + "\n");
    report::EnsureShippedTemplate(kTrade, kName, dir.path());
    EXPECT_EQ(testsupport::FileBytes(path), ThisRelease());
}

// The look that found the file as judged serves the reading that follows: the template read on
// it is the file's text as it then stands (one file, its text changed from case to case); a
// file edited after that look is read afresh by a reading that looks again.
TEST(ShippedTemplateFile, TheReadingOnTheJudgingLookIsTheFilesTextAndAnEditIsReadAgain)
{
    InitTradeTemplates();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(kName + QStringLiteral(".rpt.json"));
    const auto captions = [](const std::optional<report::ReportTemplate>& tpl) {
        QStringList all;
        if (tpl)
            for (const report::Column& c : tpl->columns)
                all << c.caption;
        return all;
    };
    const QStringList shipped = captions(report::ShippedTemplate(kTrade, kName));
    const struct {
        const char* what;
        std::function<QByteArray()> before;
        bool edited;   // what is read has the shop's caption
    } cases[] = {
        {"an earlier release's file, renewed", EarlierRelease, false},
        {"the shop's edit, judged before", [] { return Edited(ThisRelease()); }, true},
        {"this release's file", ThisRelease, false},
    };
    for (const auto& c : cases) {
        WriteAll(path, c.before());
        report::EnsureShippedTemplate(kTrade, kName, dir.path());   // judged once
        std::optional<report::TemplateLook> look;
        report::EnsureShippedTemplate(kTrade, kName, dir.path(), &look);
        const QStringList read = captions(report::LoadTemplate(kName, dir.path(), look ? &*look : nullptr));
        EXPECT_EQ(read.contains(QStringLiteral("Customer")), c.edited) << c.what << ": " << read.join(u',').toStdString();
        EXPECT_EQ(read.size(), shipped.size()) << c.what;
    }

    // Edited after the look (another size): a reading that looks again, or on a look at
    // another file, reads the edit.
    std::optional<report::TemplateLook> look;
    report::EnsureShippedTemplate(kTrade, kName, dir.path(), &look);
    ASSERT_TRUE(look);
    WriteAll(path, Edited(ThisRelease()));
    report::TemplateLook elsewhere = *look;
    elsewhere.path = dir.filePath(QStringLiteral("Other.rpt.json"));
    EXPECT_TRUE(captions(report::LoadTemplate(kName, dir.path(), &elsewhere)).contains(QStringLiteral("Customer")));
    WriteAll(path, ThisRelease());
    EXPECT_FALSE(captions(report::LoadTemplate(kName, dir.path())).contains(QStringLiteral("Customer")));
}

// A shipped template whose text changed must have its new version listed, or the next release
// cannot tell a shop's untouched copy of it from an edited one.
TEST(ShippedTemplateVersions, EveryTemplateTheProgramShipsIsAListedVersion)
{
    QStringList missing;
    int seen = 0;
    QDirIterator it(QStringLiteral(TARVELO_SOURCE_DIR), {QStringLiteral("*.rpt.json")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = report::BaseReportName(path);
        ++seen;
        QByteArray digest;
        try {
            digest = report::TemplateDigest(report::TemplateFromJson(testsupport::FileBytes(path), name, path));
        } catch (const report::ReportError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        if (!report::IsShippedVersion(name, digest))
            missing << QStringLiteral("    {\"%1\", \"%2\"},").arg(name, QString::fromLatin1(digest));
    }
    EXPECT_GT(seen, 100);
    EXPECT_TRUE(missing.isEmpty()) << "Add these lines to src/platform/report/ShippedHistory.cpp, keeping the "
                                      "earlier ones (shops hold files of those versions):\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

} // namespace
