// The entry-window controller on a window of its own (not the sales invoice): the function keys
// press only enabled buttons, an open cell editor is stored before a command runs and a refused
// value stops it, Cancel discards what is typed, and the modes switch the series controls.

#include "entries/document/EntryWindow.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "support/ScriptedBoxes.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace entries;

class EntryController : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        auto line = [&](const char* name) {
            auto* b = new QLineEdit(&form);
            b->setObjectName(QString::fromLatin1(name));
            layout->addWidget(b);
            return b;
        };
        auto button = [&](const char* name) {
            QPushButton* b = ui::NamedButton(&form, name, name);
            layout->addWidget(b);
            return b;
        };
        c.prefix = line("TxtDocPrefix");
        c.number = line("TxtDocNo");
        c.up = button("cmdUp");
        c.down = button("cmdDown");
        c.cmdNew = button("CmdNew");
        c.edit = button("CmdEdit");
        c.del = button("CmdDelete");
        c.print = button("cmdPrint");
        c.save = button("cmdSave");
        c.cancel = button("CmdCancel");
        c.search = button("CmdSearch");
        c.savePrint = button("CmdsavePrint");
        c.close = button("cmdClose");
        c.date = new QDateEdit(&form);
        layout->addWidget(c.date);
        grid = new ui::FlexGrid(&form);
        grid->SetRows(3);
        grid->SetCols(3);
        grid->SetValidator([](int, int, QString& text) { return text != QLatin1String("0"); });
        layout->addWidget(grid);

        EntrySteps steps;
        steps.reset = [this] {
            ++resets;
            entry->BrowseMode();
        };
        steps.show = [](std::int32_t) { return false; };
        entry = new EntryWindow(&form, c, std::move(steps), shownId);
        entry->Connect(c.save, [this] { ++saves; });
        entry->Connect(c.print, [this] { ++prints; });
        form.show();
    }

    // A function key as the window hands it over from its key handler.
    void Key(Qt::Key key) { EXPECT_TRUE(entry->FunctionKey(key)); }
    // A value typed into the grid's first cell, its editor left open.
    void Typing(const QString& text)
    {
        grid->setFocus();
        grid->SetRowCol(1, 1);
        QTest::keyClicks(grid, text);
        ASSERT_TRUE(grid->EditorOpen());
    }

    ui::Form form;
    EntryControls c;
    ui::FlexGrid* grid = nullptr;
    EntryWindow* entry = nullptr;
    std::int32_t shownId = 0;
    int resets = 0, saves = 0, prints = 0;
    ScriptedBoxes boxes;
};

TEST_F(EntryController, FunctionKeysPressOnlyEnabledButtonsAndStoreTheOpenEditorFirst)
{
    c.print->setEnabled(false);
    Typing(QStringLiteral("7"));
    Key(Qt::Key_F5);
    EXPECT_EQ(prints, 0);
    EXPECT_TRUE(grid->EditorOpen());   // a disabled button stores nothing either

    Key(Qt::Key_F6);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("7"));

    // A refused value stops the command; the editor keeps it.
    Typing(QStringLiteral("0"));
    Key(Qt::Key_F6);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(grid->EditorOpen());
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("7"));

    // Cancel discards it and resets the window for a new document.
    Key(Qt::Key_F7);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(entry->Mode(), EntryMode::Browse);
}

TEST_F(EntryController, ModesSwitchTheSeriesControlsAndTheCommandsOfAShownDocument)
{
    const QList<QWidget*> series = {c.up, c.down, c.prefix, c.number, c.cmdNew, c.search};
    const QList<QWidget*> shownOnly = {c.edit, c.del, c.print};
    for (QWidget* w : shownOnly)
        w->setEnabled(false);

    entry->LockBrowsing();
    for (QWidget* w : series + shownOnly)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    entry->BrowseMode();
    for (QWidget* w : series)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : shownOnly)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    entry->DocumentShown({grid});
    for (QWidget* w : series + shownOnly + QList<QWidget*>{grid})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(entry->Mode(), EntryMode::Browse);
}

TEST_F(EntryController, CloseAsksFirst)
{
    boxes.Expect(QStringLiteral("Are uou sure to exit?"), ui::vbNo);
    c.close->click();
    EXPECT_TRUE(form.isVisible());
    boxes.Expect(QStringLiteral("Are uou sure to exit?"), ui::vbYes);
    c.close->click();
    EXPECT_FALSE(form.isVisible());
}
