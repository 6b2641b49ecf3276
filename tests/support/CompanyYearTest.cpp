/*
 * Lays an open company year over the base fixture's fresh folder, so a test starts with the shared
 * program state already connected.
 */
#include "support/CompanyYearTest.h"

#include "lib/AppState.h"
#include "shell/QNConnect.h"
#include "shell/SubMainPharma.h"

void CompanyYearTest::SetUp()
{
    // Must come first: folder() reads the temporary directory that the base class makes here.
    ProgramFolderTest::SetUp();
    const testsupport::CompanyParams params = companyParams();
    yearFile = testsupport::MakeCompany(folder(), params);
    shell::InitConstants();
    lib::AppState& s = App::state();
    s.cnSystem.Open(s.strSystemPath);
    s.intNewId = params.newId;
    s.intOldId = params.oldId;
    const QString error = shell::OpenCompanyYearJet();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}
