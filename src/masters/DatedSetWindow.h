#pragma once
// What the product rate and product tax windows share: a set of figures per effective date
// chosen in dtpDate. Enter in the date, and the date losing the focus while it can be used,
// show the set of that date when there is one; otherwise they ask whether to add one (Yes
// starts the entry of a new set, No puts the date back to the one last shown). The window
// keeps the date last shown ("remembered") for that.

#include <QDate>
#include <QDialog>
#include <QString>

class QDateEdit;
class QPushButton;

namespace masters {

class DatedSetWindow : public QDialog {
    Q_OBJECT
public:
    QDateEdit* dtpDate;

    // Enter in the date, or the date left: the set of the date, or the question.
    void CheckDate();

protected:
    DatedSetWindow(QWidget* parent, QString addQuestion);

    // Whether the date shown holds a set; a failed read shows its box and counts as no set.
    virtual bool HasSet(const QDate& date) = 0;
    // Shows the set of the date in dtpDate and remembers the date.
    virtual void LoadSetOfDate() = 0;
    // Yes to the question: the entry of a new set for the date.
    virtual void StartNewSet() = 0;
    // No to the question, after the date went back to the remembered one.
    virtual void NewSetDeclined() {}

    // Sets the date without its change handler running.
    void SetDateQuietly(const QDate& date);
    // The date changed by the user or the search (not by SetDateQuietly).
    virtual void DateChanged() {}

    QDate dtRemembered;
    QPushButton* cancelButton = nullptr;   // leaving the date for it asks nothing

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString addQuestion_;
    bool checking_ = false;
    bool quiet_ = false;
};

} // namespace masters
