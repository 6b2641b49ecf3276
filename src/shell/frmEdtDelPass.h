#pragma once
// The edit/delete password gate: asked before a saved document or master is edited or
// deleted.

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <functional>

class QLineEdit;
class QPushButton;

namespace shell {

class frmEdtDelPass : public QDialog {
    Q_OBJECT
public:
    explicit frmEdtDelPass(QWidget* parent = nullptr);

    QLineEdit* txtPassword;
    QPushButton* cmdOK;

    // Called with the box once it shows (tests type into it and press OK).
    static void SetShownHook(std::function<void(frmEdtDelPass&)> hook);

    // Shows the box modal and returns the text typed; closing the box gives "".
    static QString Ask();

private:
    bool okPressed_ = false;
};

// True when the company's stored edit/delete password matches the text, exactly as typed.
// A company without one accepts only the empty text.
bool EdtDelPasswordMatches(std::int16_t newId, const QString& typed);

// True when the edit or delete may go on. The document's date is checked against a locked
// period before the password is asked.
bool ChkEdtDelPass(std::int16_t userId, const QDate& docDate = QDate());

} // namespace shell
