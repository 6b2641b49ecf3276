#pragma once
// The list window of a master whose rows are added and edited in a modal entry dialog:
// a report-style list with a hidden id column, the buttons "&New", "&Edit", "&Delete",
// "&Print" and "&Close" (Command1(0) to Command1(4)), and a hidden id label through which
// the dialog learns which row to edit ("" for a new row). Each master's list derives from it.

#include "lib/Result.h"
#include "platform/ui/Form.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLayout;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace masters {

struct MasterListLayout {
    QString form, caption, list, idLabel;   // object names and caption
    QStringList headers;                    // the last one is the hidden id column
    QList<int> widths;                      // twips; 0 hides the column
    int width = 0, height = 0, left = 0, top = 0;   // twips
    QString closeCaption = QStringLiteral("&Close");
};

class MasterListForm : public ui::Form {
    Q_OBJECT
public:
    MasterListForm(const MasterListLayout& layout, QWidget* parent = nullptr);

    QTreeWidget* lvwList;
    QLabel* lblId;                          // hidden: the id the entry dialog edits ("" = new)
    std::array<QPushButton*, 5> Command1;   // New, Edit, Delete, Print, Close

    Q_INVOKABLE void Form_Load();
    // Fills the list from the table; Edit and Delete are enabled only while it has rows.
    virtual void PopList() = 0;
    void Command1_Click(int index);

    // The id of the selected line, 0 when none.
    std::int32_t SelectedId() const;

protected:
    // The master's entry dialog over this list.
    virtual QDialog* MakeEntryDialog() = 0;
    // Reads the row the id label names into the dialog; false (after its box) to not show it.
    // A MasterEntryDialog loads itself.
    virtual bool LoadEntry(QDialog* dialog);
    // Asked before Edit and the Delete button; false stops them.
    virtual bool MayChange() { return true; }
    virtual void DeleteSelected() = 0;
    // The Delete key in the list: the delete, while the Delete button is enabled.
    virtual void DeleteKeyPressed();
    virtual void PrintList() = 0;
    virtual void CloseList() { Unload(); }

    // After a fill: the first line selected, Edit and Delete enabled only while there are lines.
    void ListFilled();
    // The delete of the selected line: check (its refusal shown), "Are you sure to delete the
    // entry?", remove (its refusal shown), then the list filled again. Database errors show
    // in the "Deleting" box.
    using RowCheck = std::function<lib::Result<>(std::int32_t)>;
    void DeleteChecked(const RowCheck& check, const RowCheck& remove);
    void ShowEntry(const QString& id);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int left_, top_;
    bool placed_ = false;
};

// The modal entry dialog of a master list: captioned controls, a hidden id label holding the
// row edited ("" for a new one), and "&Save" and "&Cancel".
class MasterEntryDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* lblId;
    std::array<QPushButton*, 2> Command1;   // Save, Cancel

    // Reads the row the list's id label names. False (after a box) when it is gone.
    bool Form_Load();
    // The save: checks, writes in one transaction, says so after the commit and closes.
    virtual bool Save() = 0;

protected:
    struct Place {
        int width, height, left, top;   // twips
    };
    MasterEntryDialog(MasterListForm* list, const QString& name, const QString& caption, const QString& idLabel,
                      Place place);
    // The captioned controls one under another, then the buttons.
    void LayOut(const std::vector<std::pair<QString, QWidget*>>& rows);
    // Shows the row; false when it is gone. Throws db::DbError.
    virtual bool ShowRow(std::int32_t id) = 0;
    // The control that has the focus when the dialog shows.
    virtual QWidget* FirstControl() const = 0;
    void showEvent(QShowEvent* event) override;
    // After a save: the id shown, "<savedText>" said, the dialog locked and closed.
    void Saved(std::int32_t id, const QString& savedText);

private:
    MasterListForm* list_;
    Place place_;
};

// A dialog's captioned controls one under another, a stretch, then the button row.
void LayOutEntry(QDialog* dialog, const std::vector<std::pair<QString, QWidget*>>& rows, QLayout* buttons);

// The "&Save" and "&Cancel" buttons of an entry dialog, Command1(0) and Command1(1), right
// aligned; Save calls onSave, Cancel (also Escape) rejects the dialog. Returns their row.
QHBoxLayout* MakeEntryButtons(QDialog* dialog, std::array<QPushButton*, 2>& buttons, const std::function<void()>& onSave);

} // namespace masters
