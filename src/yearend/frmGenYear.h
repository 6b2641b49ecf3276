#pragma once
// "Generate Year": adds the year after or before the open year (its row and file) and, for
// the next year, carries the ticked figures into it (YearEnd.h), reporting each stage in the
// status area and the progress bar.

#include "platform/ui/Form.h"
#include "yearend/CarryControls.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace yearend {

class frmGenYear : public ui::Form {
    Q_OBJECT
public:
    explicit frmGenYear(QWidget* parent = nullptr);

    Q_INVOKABLE void Form_Load();

    QLabel* lblCompName;
    QLabel* lblCurDate;
    QLabel* lblNextDate;
    std::array<QRadioButton*, 2> optYear{};
    QCheckBox* ChOvrWrt;
    QCheckBox* ChClD;
    QDateEdit* DTPClDate;
    QCheckBox* chActBal;
    QCheckBox* chPrdStk;
    QCheckBox* chAgA;
    RateOptions rates;
    QPushButton* cmdGenerate;
    QPushButton* cmdClose;
    QPushButton* CmdHelp;
    QPlainTextEdit* PicPrg;
    QProgressBar* PrgBar;

    QDate dtGenFrDt, dtGenToDt;

    // The command; true when it ran to "Completed Process.".
    bool cmdGenerate_Click();
    // A carry of the next year left unfinished: said in a box and finished with the choices it
    // was started with (done by itself once the window is first shown). False when a step
    // stopped.
    bool FinishUnfinished();

private:
    void optYear_Click(int index);
    void ChClD_Click();
    void ChOvrWrt_Click();
    void showDates();
    void print(const QString& line);
    void clearStatus();
    bool carry(const NextYear& next, const CarryRun& run);
    bool running_ = false;
};

} // namespace yearend
