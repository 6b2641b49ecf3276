#pragma once
// A company with one open financial year, as after company and year selection: the company
// made by MakeCompany (1 April 2010 to 31 March 2011 unless a fixture asks for another), the
// program's constants, and the system, company and year files open on the program state's
// connections the way the program opens them. Boxes are answered by a script.

#include "support/CompanyFixture.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedBoxes.h"

class CompanyYearTest : public ProgramFolderTest {
protected:
    void SetUp() override;

    // The company to make; a fixture overrides it for another one.
    virtual testsupport::CompanyParams companyParams() const { return {}; }

    QString yearFile;   // the year file's name ("T11.sdb")
    ScriptedBoxes boxes;
};
