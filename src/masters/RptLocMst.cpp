/*
 * Adds a file name button to the common small report window and lets the document type pick the
 * report. The type is read when ReportName is called, so it can be set after construction.
 */
#include "masters/RptLocMst.h"

#include "lib/AppState.h"
#include "masters/SmallMstReports.h"
#include "platform/ui/Form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace masters {

RptLocMst::RptLocMst(QWidget* parent) : SmallMstReportWindow(parent)
{
    setObjectName(QStringLiteral("RptLocMst"));
    setWindowTitle(QStringLiteral("Location Master"));
    SetStartGeometry(3000, 2500, 4965, 2850);
    CmdFile = new QPushButton(QStringLiteral("&File Name ..."), fraOutPut);
    CmdFile->setObjectName(QStringLiteral("CmdFile"));
    CmdFile->setAutoDefault(false);
    CmdFile->setEnabled(false);
    // The row is found by its object name; without it the button still exists but stands in no
    // layout.
    if (auto* row = fraOutPut->findChild<QHBoxLayout*>(QStringLiteral("fileRow")))
        row->addWidget(CmdFile);
    // The signal comes on a change of the option, so the button's first state is set by hand
    // above.
    connect(optFile, &QRadioButton::toggled, CmdFile, &QPushButton::setEnabled);
    connect(CmdFile, &QPushButton::clicked, this, &RptLocMst::CmdFile_Click);
}

void RptLocMst::CmdFile_Click()
{
    const QString chosen = ChooseFileName();
    // An empty choice keeps the file name already in the box.
    if (!chosen.isEmpty())
        txtFileName->setText(chosen);
}

QString RptLocMst::ReportName() const
{
    return LocReportName(intDocId);
}

} // namespace masters
