// The result of a check or save that can be refused, and how a window shows a refusal: its
// box, then the focus on the control it names, on whatever tab page that control sits.

#include "lib/Result.h"
#include "platform/ui/MsgBox.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

enum class Why { None, Taken, Gone };

TEST(LibResult, CarriesTheValueOrTheRefusalWithItsReason)
{
    const lib::Result<int> saved = 31;
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value(), 31);
    EXPECT_FALSE(saved.refused(Why::Taken));

    const lib::Result<int> refused = lib::Refuse(Why::Taken, QStringLiteral("Name already exist"),
                                                 QStringLiteral("Validation Message"))
                                         .Focusing("txtName", true);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.refused(Why::Taken));
    EXPECT_FALSE(refused.refused(Why::Gone));
    EXPECT_EQ(refused.refusal().icon, int(ui::vbInformation));
    EXPECT_EQ(refused.refusal().focus, QStringLiteral("txtName"));
    EXPECT_TRUE(refused.refusal().clearBox);

    // An icon of the box styles is the icon, whichever overload takes it.
    EXPECT_EQ(lib::Refuse(Why::Gone, QStringLiteral("x"), QStringLiteral("t"), ui::vbCritical).icon, int(ui::vbCritical));
    EXPECT_EQ(lib::Refuse(QStringLiteral("x"), QStringLiteral("t"), ui::vbExclamation).icon, int(ui::vbExclamation));

    // A refused save can keep what it did return.
    const lib::Result<QStringList> partial(QStringList{QStringLiteral("M1.sdb")}, lib::Refuse(QStringLiteral("x"), {}));
    EXPECT_FALSE(partial.ok());
    EXPECT_EQ(partial->size(), 1);
}

TEST(LibResult, AWindowShowsTheBoxThenEmptiesAndFocusesTheNamedControlOnItsPage)
{
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    auto* first = new QWidget;
    auto* second = new QWidget;
    auto* txtCode = new QLineEdit(QStringLiteral("A1"), first);
    txtCode->setObjectName(QStringLiteral("txtCode"));
    auto* txtFldr = new QLineEdit(QStringLiteral("/no/such"), second);
    txtFldr->setObjectName(QStringLiteral("TxtFldr"));
    new QVBoxLayout(first);
    first->layout()->addWidget(txtCode);
    new QVBoxLayout(second);
    second->layout()->addWidget(txtFldr);
    tabs->addTab(first, QStringLiteral("One"));
    tabs->addTab(second, QStringLiteral("Two"));
    (new QVBoxLayout(&window))->addWidget(tabs);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    ScriptedBoxes boxes;
    QString textWhenShown;
    boxes.OnBox([&](const ui::BoxRequest&) { textWhenShown = txtFldr->text(); });
    boxes.AnswerDefault();
    lib::ShowRefusal(&window, lib::Refuse(QStringLiteral("The folder can not be created."), QStringLiteral("Message"),
                                          ui::vbCritical)
                                  .Focusing("TxtFldr", true));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.Last().title, QStringLiteral("Message"));
    EXPECT_EQ(boxes.Last().icon, int(ui::vbCritical));
    EXPECT_EQ(textWhenShown, QString()) << "emptied before the box";
    EXPECT_EQ(tabs->currentWidget(), second);
    EXPECT_TRUE(txtFldr->hasFocus());

    // A control the window does not have: the box alone.
    boxes.Clear();
    boxes.AnswerDefault();
    lib::ShowRefusal(&window, lib::Refuse(QStringLiteral("x"), {}).Focusing("txtNone"));
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(txtCode->text(), QStringLiteral("A1"));
}

} // namespace
