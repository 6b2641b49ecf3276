#pragma once
// The company preferences window "Company Preferences Setting": the preference string, the
// text printer and print folder, and the fixed heading lines per document type. The rules
// live in CompanyPrefs.h; the window shows, checks and saves through them.

#include "platform/ui/Form.h"
#include "settings/CompanyPrefs.h"

#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace settings {

class frmPrdSet : public ui::Form {
    Q_OBJECT
public:
    explicit frmPrdSet(QWidget* parent = nullptr);

    // Fills the lists and shows the stored preferences, printer and folder.
    Q_INVOKABLE void Form_Load();

    QTabWidget* SSTab1;
    // "&General"
    QCheckBox* ChPrdCode;
    QCheckBox* ChEnbNoCtrl;
    QCheckBox* ChkPurRate;
    QCheckBox* ChRound;
    QComboBox* CboRound;
    QComboBox* CboRndStyle;
    QCheckBox* ChDupPrd;
    QRadioButton* optPrdCode7;
    QRadioButton* optPrdCode8;
    QRadioButton* optPrdCodeNo;
    QRadioButton* optRateSys7;
    QRadioButton* optRateSys8;
    QRadioButton* optFromPur;
    QCheckBox* chkUpRatePrty;
    // " &Printer / Other"
    QComboBox* CboPrinter;
    QCheckBox* ChkPrn;
    QLineEdit* TxtFldr;
    QComboBox* Drive1;
    QListWidget* Dir1;
    QRadioButton* optPrnTxt;
    QRadioButton* optPrnWP;
    QRadioButton* optPrnWS;
    QRadioButton* optPrnUsual;
    QPushButton* cmdCompSet;
    // "&Fixed Heading"
    QComboBox* CboDoc;
    QLineEdit* TxtLine[5];
    // "P&harma"
    QRadioButton* OptPurRate;
    QRadioButton* OptMstRate;

    QPushButton* cmdSave;
    QPushButton* cmdCancel;

    // The choices as the window shows them.
    CompanyPrefs Choices() const;
    PrintSettings PrintChoices() const;
    // The folder Dir1 lists.
    QString DirPath() const { return dirPath_; }

    void FillPrefLists();
    void LoadPreferences();
    // Shows the company's printer row; a company without a printer is shown the system's
    // default printer, else "LPT1" (what its text printing takes).
    void LoadPrintSet();
    bool ValidatePreferences();
    // Saves in one transaction; true after the commit (and its message).
    bool SavePreferences();
    void LoadRptHead();

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdCompSet_Click();
    void ChRound_Click();
    void ChkPrn_Click();
    void CboPrinter_Change();
    void CboDoc_Change();
    void Drive1_Change();
    // Opens a folder of Dir1 (its item's row) and writes its path into TxtFldr.
    void Dir1_Open(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildGeneralTab();
    QWidget* BuildPrinterTab();
    QWidget* BuildHeadingTab();
    QWidget* BuildPharmaTab();
    void ShowChoices(const CompanyPrefs& prefs);
    bool ShowFolder(const QString& path);
    Headings ShownHeadings() const;
    void ShowHeadings(const Headings& lines);
    void KeepHeadingEdits();
    void ShowLoadError(const std::exception& e, bool blocksSave);

    QString defaultPrinter_;
    QString dirPath_;
    QLabel* lblDirPath_ = nullptr;
    // Heading lines: the document type shown, its stored lines, and the lines edited per
    // document type, stored with Save.
    int headDocId_ = -1;
    Headings headStored_;
    std::map<int, Headings> headEdits_;
};

} // namespace settings
