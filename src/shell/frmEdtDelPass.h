#pragma once
// The edit/delete password gate: asked before a saved document or master is edited or
// deleted.

#include <QDate>
#include <QDialog>
#include <cstdint>
#include <optional>

namespace db {
class Connection;
}

class QLineEdit;
class QPushButton;

namespace shell {

class frmEdtDelPass : public QDialog {
    Q_OBJECT
public:
    explicit frmEdtDelPass(QWidget* parent = nullptr);

    QLineEdit* txtPassword;
    QPushButton* cmdOK;       // also Enter
    QPushButton* cmdCancel;   // also Escape: nothing is edited or deleted, and no box follows

    // Shows the box modal and returns the text typed; none when it was cancelled or closed.
    static std::optional<QString> Ask();

private:
    bool okPressed_ = false;
};

// The edit/delete password is kept as a salted hash in NewMst.EdtDelPass (empty or Null: the
// company has none), apart from the option string NewRes2 whose later characters hold
// settings.
// True when the company's stored edit/delete password matches the text, exactly as typed.
// A company without one accepts only the empty text. Throws db::DbError when it cannot be read.
bool EdtDelPasswordMatchesOrThrow(db::Connection& cnSystem, std::int32_t newId, const QString& typed);
// The same on the program's system connection; a read failure shows the library's box and
// refuses.
bool EdtDelPasswordMatches(std::int16_t newId, const QString& typed);

// True when the edit or delete may go on. The document's date is checked against a locked
// period before the password is asked.
bool ChkEdtDelPass(std::int16_t userId, const QDate& docDate = QDate());

} // namespace shell
