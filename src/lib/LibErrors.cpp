/*
 * Turns caught failures into LibError values and puts them into message boxes. A failure enters
 * through one of the From overloads or Unknown, then goes to a Show function, or back out through
 * ToDbError when the caller throws it on. The lock conflict flag and the file list travel with it,
 * because ShowNamedInfoBox chooses its wording by them.
 */
#include "lib/LibErrors.h"

#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <sqlite3.h>

namespace lib {

namespace {
const QString kCr2 = QStringLiteral("\r\r");
const QString kLf2 = QStringLiteral("\n\n");
} // namespace

LibError LibError::From(const db::DbError& e)
{
    return LibError{e.number(), e.description(), e.source(), e.LockConflict(), e.files()};
}

LibError LibError::From(const std::exception& e)
{
    // Callers catch std::exception, so the real type is looked up here; without the cast a
    // database error would lose its number, lock flag and files.
    if (auto* dbe = dynamic_cast<const db::DbError*>(&e))
        return From(*dbe);
    return LibError{kErrInvalidCall, QString::fromUtf8(e.what()), QString::fromUtf8(kLibErrSource)};
}

LibError LibError::Unknown()
{
    return LibError{kErrInvalidCall, QStringLiteral("Invalid procedure call or argument"), QString::fromUtf8(kLibErrSource)};
}

db::DbError LibError::ToDbError() const
{
    // Of the engine's codes only the lock conflict is carried over, as SQLITE_BUSY; any other
    // failure is rebuilt with 0.
    return db::DbError(number, description, lockConflict ? SQLITE_BUSY : 0, source).WithFiles(files);
}

QString DbErrorRequest()
{
    return QStringLiteral("Please write down the above error number and message, and contact ")
        + QStringLiteral("Kestrova support department. It is recommended that you capture ")
        + QStringLiteral("the screen by 'Print Screen' key and save it.");
}

QString DbErrorBoxText(const QString& firstLine, const LibError& err, bool withSource)
{
    // Number 13 with "Type mismatch" gives the first line, a blank line, "13 Type mismatch",
    // another blank line and the request.
    QString text = firstLine + kCr2 + QString::number(err.number) + QLatin1Char(' ') + err.description;
    if (withSource)
        text += QLatin1Char(' ') + err.source;
    return text + kCr2 + DbErrorRequest();
}

void ShowDbErrorBox(const QString& firstLine, const QString& title, const LibError& err, bool withSource)
{
    ui::MsgBox(DbErrorBoxText(firstLine, err, withSource), ui::vbCritical, title);
}

void ShowCodedInfoBox(const QString& code, const LibError& err)
{
    ShowCodedInfoBox(code, err, ui::vbInformation, QStringLiteral("Information message"));
}

void ShowCodedInfoBox(const QString& code, const LibError& err, int icon, const QString& title)
{
    ui::MsgBox(code + err.description + QLatin1Char(' ') + QString::number(err.number) + QLatin1Char(' ')
                   + err.source,
               icon, title);
}

QString LockConflictText(const LibError& err)
{
    // The brackets keep the common ending on both choices. Files a.db and b.db give "The data file
    // a.db, b.db is in use on another computer...".
    return (err.files.isEmpty() ? QStringLiteral("A data file")
                                : QStringLiteral("The data file ") + err.files.join(QStringLiteral(", ")))
           + QStringLiteral(" is in use on another computer, which is saving to it. "
                            "Wait until it has finished there, then try again.");
}

void ShowNamedInfoBox(const QString& label, const LibError& err, const QString& title)
{
    const QString shownTitle = title.isEmpty() ? QStringLiteral("Information Message") : title;
    // In this case the label and number are left out, so the user reads only what to do.
    if (err.lockConflict) {
        ui::MsgBox(LockConflictText(err), ui::vbInformation, shownTitle);
        return;
    }
    ui::MsgBox(label + QLatin1Char(' ') + QString::number(err.number) + QLatin1Char(' ') + err.description,
               ui::vbInformation, shownTitle);
}

void ShowNamedInfoBox(const QString& label, const std::exception& e)
{
    // From gives a LibError, which selects the overload above; that one also handles a lock
    // conflict found in the exception.
    ShowNamedInfoBox(label, LibError::From(e));
}

void ShowFormStateBox(const QString& title, const LibError& err)
{
    ui::MsgBox(QStringLiteral("Please note down the following error message, and contact Kestrova.") + kLf2
                   + QString::number(err.number) + QStringLiteral(", ") + err.description,
               ui::vbCritical, title);
}

} // namespace lib
