#pragma once
// The choices a report asks of the user before it leaves the program: which printer (and
// its settings) and where to save a PDF copy or an output file. The program shows Qt's dialogs; tests
// install their own answers.

#include <QString>

class QPrinter;
class QWidget;

namespace report {

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // Lets the user choose the printer, pages and copies; false when cancelled.
    virtual bool ChoosePrinter(QPrinter& printer, QWidget* parent) = 0;
    // Asks for the file a PDF copy is saved to; empty when cancelled.
    virtual QString ChoosePdfFile(const QString& suggestedName, QWidget* parent) = 0;
    // Asks for the file a report's output is written to (filter as Qt's file dialogs take
    // it); empty when cancelled.
    virtual QString ChooseSaveFile(const QString& title, const QString& suggestedName, const QString& filter,
                                   QWidget* parent) = 0;
};

// Installs the dialogs and returns the ones they replace (nullptr = Qt's dialogs).
PrintDialogs* SetPrintDialogs(PrintDialogs* dialogs);
// The installed dialogs as every caller asks them: a file named without a folder (a save
// dialog's answer, the printer's output file) is placed in the reports output folder.
PrintDialogs& CurrentPrintDialogs();

} // namespace report
