#pragma once
// What the product rate and product tax windows share: the product handed over by the product
// master (intId, shown by name in lblPrdName), a set of figures per effective date chosen in
// dtpDate, and the buttons Search, Edit, Delete, Save and Cancel. Enter in the date, and the
// date losing the focus while it can be used, show the set of that date when there is one;
// otherwise they ask whether to add one (Yes starts the entry of a new set, No puts the date
// back to the one last shown, the "remembered" date).

#include "lib/Result.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace masters {

class DatedSetWindow : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int intId MEMBER intId)
public:
    int intId = 0;   // the product chosen in the product master

    QLabel* lblPrdName;
    QDateEdit* dtpDate;
    QPushButton* cmdSave;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;
    QPushButton* CmdSearch;
    QPushButton* cmdCancel;   // closes without saving; leaving the date for it asks nothing

    // Enter in the date, or the date left: the set of the date, or the question.
    void CheckDate();

protected:
    DatedSetWindow(QWidget* parent, const char* name, const char* caption, QString addQuestion);

    // Whether the date shown holds a set; a failed read shows its box and counts as no set.
    virtual bool HasSet(const QDate& date) = 0;
    // Shows the set of the date in dtpDate and remembers the date.
    virtual void LoadSetOfDate() = 0;
    // Yes to the question: the entry of a new set for the date.
    virtual void StartNewSet() = 0;
    // No to the question, after the date went back to the remembered one.
    virtual void NewSetDeclined() {}
    // The date changed by the user or the search (not by SetDateQuietly).
    virtual void DateChanged() {}

    // Sets the date without its change handler running.
    void SetDateQuietly(const QDate& date);
    // The product's name into lblPrdName.
    void ShowProductName();
    // The buttons in a row, right-aligned, in the window's order.
    QHBoxLayout* ButtonRow();

    // Runs a read; a failure shows the box "<context> ..." and gives false.
    static bool Read(const std::function<void()>& read, const char* context = "Loading");
    // Save: commits an open grid edit, runs the save and shows its refusal or failure (nothing
    // is written then and the entry stays); true when saved.
    bool RunSave(const std::function<lib::Result<>()>& save);
    // Delete: asks the question, then deletes; true when deleted.
    bool RunDelete(const QString& question, const std::function<void()>& remove);

    QDate dtRemembered;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString addQuestion_;
    bool checking_ = false;
    bool quiet_ = false;
};

} // namespace masters
