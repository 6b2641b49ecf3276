// Message and input boxes: the scripted handler tests use, and the Qt boxes the program shows.
#include "platform/ui/MsgBox.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace ui;

// The answers come back in the order they were queued, across both Answer calls: the three boxes
// take vbNo, vbCancel and vbRetry.
TEST(ScriptedBoxes, RecordsEachBoxAndAnswersInOrder)
{
    // Constructing the script makes it the current box handler, so the MsgBox calls below reach it
    // instead of opening a window; its destructor puts the previous handler back and reports
    // answers left over.
    ScriptedBoxes boxes;
    boxes.Answer(vbNo).Answer({vbCancel, vbRetry});
    EXPECT_EQ(MsgBox(QStringLiteral("Are you sure you want to Exit?"), vbQuestion + vbYesNo, QStringLiteral("Exit")), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Save?"), vbExclamation + vbYesNoCancel + vbDefaultButton2), vbCancel);
    EXPECT_EQ(MsgBox(QStringLiteral("Printer busy"), vbCritical + vbRetryCancel, QStringLiteral("Print")), vbRetry);
    EXPECT_EQ(boxes.PendingAnswers(), 0);

    ASSERT_EQ(boxes.boxes().size(), 3);
    const BoxRequest& first = boxes.boxes()[0];
    EXPECT_EQ(first.text, QStringLiteral("Are you sure you want to Exit?"));
    EXPECT_EQ(first.title, QStringLiteral("Exit"));
    EXPECT_EQ(first.icon, vbQuestion);
    EXPECT_EQ(first.buttons, vbYesNo);
    // The default button is kept counting from 0, apart from icon and buttons: a style without a
    // vbDefaultButton flag gives 0, and vbDefaultButton2 in the second box gives 1.
    EXPECT_EQ(first.defaultButton, 0);
    const BoxRequest& second = boxes.boxes()[1];
    EXPECT_EQ(second.title, QString::fromLatin1(kDefaultBoxTitle)) << "a box without title gets the program's";
    EXPECT_EQ(second.icon, vbExclamation);
    EXPECT_EQ(second.buttons, vbYesNoCancel);
    EXPECT_EQ(second.defaultButton, 1);
    EXPECT_EQ(boxes.Last().icon, vbCritical);
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("Are you sure you want to Exit?"),
                                          QStringLiteral("Save?"), QStringLiteral("Printer busy")}));
    EXPECT_EQ(boxes.Titles().last(), QStringLiteral("Print"));

    boxes.Clear();
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.Last().text, QString());
}

TEST(ScriptedBoxes, DefaultAnswersPressTheDefaultButton)
{
    // The answer follows from the button set and the default flag: vbYesNoCancel with
    // vbDefaultButton3 presses the third button, vbCancel, while vbOKCancel without a flag presses
    // the first, vbOK.
    struct Case {
        int style;
        int answer;
    } cases[] = {
        {vbOKOnly, vbOK},
        {vbInformation, vbOK},
        {vbOKCancel, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbYesNo, vbYes},
        {vbYesNo + vbDefaultButton2, vbNo},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbYesNo + vbDefaultButton3, vbYes},   // no third button: the first
    };
    ScriptedBoxes boxes;
    for (const Case& c : cases) {
        boxes.AnswerDefault();
        EXPECT_EQ(MsgBox(QStringLiteral("?"), c.style), c.answer) << c.style;
    }
    // Expect without an answer checks the text and then presses the default button, here the
    // second, vbNo; the explicit vbYes in the next pair overrides that default.
    boxes.Expect(QStringLiteral("Delete this bill?"));
    EXPECT_EQ(MsgBox(QStringLiteral("Delete this bill?"), vbYesNo + vbDefaultButton2), vbNo);
    boxes.Expect(QStringLiteral("Delete this bill?"), vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("Delete this bill?"), vbYesNo + vbDefaultButton2), vbYes);
}

TEST(ScriptedBoxes, CallbackSeesEachBoxBeforeItsQueuedAnswer)
{
    ScriptedBoxes boxes;
    QStringList seen;
    int pendingWhenSeen = -1;
    boxes.OnBox([&](const BoxRequest& box) {
        seen << box.text;
        // Overwritten at each box. At the second box one answer has been used and one is still
        // queued, so the last value is 1; if the answer were taken before the callback ran, it
        // would be 0.
        pendingWhenSeen = boxes.PendingAnswers();
    });
    boxes.Answer({vbNo, vbYes});
    EXPECT_EQ(MsgBox(QStringLiteral("Delete this bill?"), vbYesNo), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Continue?"), vbYesNo), vbYes);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Delete this bill?"), QStringLiteral("Continue?")}));
    EXPECT_EQ(pendingWhenSeen, 1);
}

// What the strict script refuses: each case fails the test with a message naming the box.
TEST(ScriptedBoxes, UnexpectedBoxesAndUnusedAnswersFailTheTest)
{
    // EXPECT_NONFATAL_FAILURE wants exactly one failure with the given text. The inner EXPECT_EQ
    // must therefore pass, which shows that an unanswered box still returns its default button,
    // vbOK, and the calling code can go on.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedBoxes boxes;
            EXPECT_EQ(MsgBox(QStringLiteral("Saved."), vbInformation + vbOKCancel, QStringLiteral("Save")), vbOK);
        },
        "box \"Saved.\" (Save) shown with no answer queued for it");
    // The single failure is the mismatch: the wrong box uses up the expectation, or the destructor
    // would add a second failure for a box not shown.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedBoxes boxes;
            boxes.Expect(QStringLiteral("Saved."));
            MsgBox(QStringLiteral("Not saved."));
        },
        "box \"Not saved.\" (Tarvelo Pharma Retail) shown where \"Saved.\" was expected");
    // The failure comes from the destructor, so the script has to live and die inside the braces
    // for the macro to catch it.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedBoxes boxes;
            boxes.Expect(QStringLiteral("Saved."));
        },
        "the box \"Saved.\" was expected but never shown");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedBoxes boxes;
            boxes.Answer(vbYes);
        },
        "answer 6 was queued but no box was shown for it");
    // Without a queued input the result is the empty text, as on cancel, and not the default text
    // of the box.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedBoxes boxes;
            EXPECT_EQ(InputBox(QStringLiteral("Folder"), QString(), QStringLiteral("C:\\Back")), QString());
        },
        "input box \"Folder\" (Tarvelo Pharma Retail) shown with no answer queued for it");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedBoxes boxes;
            boxes.AnswerInput(QStringLiteral("secret"));
        },
        "input \"secret\" was queued but no input box was shown for it");
    // No script is alive here, so the box goes to the handler that stands in place outside
    // scripts, which fails the test instead of opening a window that would wait for a user.
    EXPECT_NONFATAL_FAILURE(MsgBox(QStringLiteral("Printer busy"), vbRetryCancel, QStringLiteral("Print")),
                            "box \"Printer busy\" (Print) shown with no ScriptedBoxes in place");
    EXPECT_NONFATAL_FAILURE(InputBox(QStringLiteral("Enter name"), QStringLiteral("Name")),
                            "input box \"Enter name\" (Name) shown with no ScriptedBoxes in place");
}

// vbInformation alone gives a box with only OK, so vbYes cannot be pressed. This is reported once
// and MsgBox returns vbOK; another return value would count as a second failure and break the
// outer check.
TEST(ScriptedBoxes, AnswerThatIsNotAButtonFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedBoxes boxes;
            boxes.Answer(vbYes);
            EXPECT_EQ(MsgBox(QStringLiteral("Saved."), vbInformation), vbOK);
        },
        "not a button of the box \"Saved.\"");
}

// Handlers nest like scopes: a script or ShowQtBoxes replaces the current handler when built and
// restores the one it found when destroyed, so they have to be destroyed in reverse order of
// creation.
TEST(ScriptedBoxes, NestedScriptsRestoreThePreviousHandler)
{
    BoxHandler* const unscripted = CurrentBoxHandler();
    EXPECT_EQ(unscripted, &testsupport::UnscriptedBoxes());
    {
        ScriptedBoxes outer;
        outer.AnswerDefault();
        {
            ScriptedBoxes inner;
            inner.AnswerDefault();
            EXPECT_EQ(CurrentBoxHandler(), &inner);
            MsgBox(QStringLiteral("inner"));
            EXPECT_TRUE(outer.boxes().isEmpty());
        }
        EXPECT_EQ(CurrentBoxHandler(), &outer);
        MsgBox(QStringLiteral("outer"));
        EXPECT_EQ(outer.Texts(), QStringList{QStringLiteral("outer")});
        {
            ShowQtBoxes qt;
            // A null handler is what lets MsgBox and InputBox open the real Qt boxes.
            EXPECT_EQ(CurrentBoxHandler(), nullptr);
        }
        EXPECT_EQ(CurrentBoxHandler(), &outer);
    }
    EXPECT_EQ(CurrentBoxHandler(), unscripted);
}

TEST(ScriptedBoxes, InputBoxesAreRecordedAndAnswered)
{
    ScriptedBoxes boxes;
    // The false marks the box as cancelled, so its text is dropped and InputBox returns the empty
    // text.
    boxes.AnswerInput(QStringLiteral("secret")).AnswerInput(QStringLiteral("ignored"), false);
    boxes.AnswerInput(QStringLiteral("C:\\Back"));
    EXPECT_EQ(InputBox(QStringLiteral("Enter password"), QStringLiteral("Password"), QString(), true),
              QStringLiteral("secret"));
    EXPECT_EQ(InputBox(QStringLiteral("Enter name")), QString()) << "cancel gives the empty text";
    EXPECT_EQ(InputBox(QStringLiteral("Folder"), QString(), QStringLiteral("C:\\Back")), QStringLiteral("C:\\Back"));
    EXPECT_EQ(boxes.inputs()[2].defaultText, QStringLiteral("C:\\Back"));

    ASSERT_EQ(boxes.inputs().size(), 3);
    EXPECT_EQ(boxes.inputs()[0].prompt, QStringLiteral("Enter password"));
    EXPECT_EQ(boxes.inputs()[0].title, QStringLiteral("Password"));
    EXPECT_TRUE(boxes.inputs()[0].password);
    EXPECT_EQ(boxes.inputs()[1].title, QString::fromLatin1(kDefaultBoxTitle));
    EXPECT_FALSE(boxes.inputs()[1].password);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// ---- the Qt boxes ----------------------------------------------------------------------------

namespace {

// Runs `act` on the modal box once it is up (from the event loop of its exec()).
template <class Box>
void WhenBoxShows(std::function<void(Box*)> act)
{
    // MsgBox and InputBox block until the box closes, so the action must be scheduled before the
    // call. The zero timer fires only once an event loop runs, which here is the box's own. The
    // lambda copies act because this function has returned by then.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no modal box is shown";
            return;
        }
        act(box);
    });
}

} // namespace

TEST(QtBoxes, MessageBoxShowsTheRequestAndReturnsTheButtonPressed)
{
    ShowQtBoxes qtBoxes;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The properties are copied out while the box is up and checked after MsgBox returns.
    // Capturing locals by reference works because MsgBox does not return before the callback has
    // closed the box.
    WhenBoxShows<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        format = box->textFormat();
        for (QAbstractButton* b : box->buttons())
            buttons << box->standardButton(b);
        defaultButton = box->standardButton(box->defaultButton());
        box->button(QMessageBox::No)->click();
    });
    const int answer = MsgBox(QStringLiteral("<b>Delete</b> bill 12?"),
                              vbQuestion + vbYesNoCancel + vbDefaultButton2, QStringLiteral("Delete"));
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(title, QStringLiteral("Delete"));
    EXPECT_EQ(text, QStringLiteral("<b>Delete</b> bill 12?"));
    // Plain text makes the bold tags show as typed; with Qt::AutoText they would be taken as
    // markup.
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons.contains(QMessageBox::Yes));
    EXPECT_TRUE(buttons.contains(QMessageBox::Cancel));
    EXPECT_EQ(defaultButton, QMessageBox::No);
}

TEST(QtBoxes, EscapeAnswersCancelOrTheOnlyOk)
{
    ShowQtBoxes qtBoxes;
    // Escape presses Cancel where the box has one; in a box with OK alone it presses that button,
    // so the answer is vbOK.
    struct Case {
        int style;
        int answer;
    } cases[] = {
        {vbOKOnly + vbInformation, vbOK},
        {vbOKCancel, vbCancel},
        {vbYesNoCancel, vbCancel},
    };
    for (const Case& c : cases) {
        WhenBoxShows<QMessageBox>([](QMessageBox* box) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        });
        EXPECT_EQ(MsgBox(QStringLiteral("x"), c.style), c.answer) << c.style;
    }
}

TEST(QtBoxes, InputBoxReturnsTheTextOrEmptyOnCancel)
{
    ShowQtBoxes qtBoxes;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QString label;
    WhenBoxShows<QInputDialog>([&](QInputDialog* dialog) {
        echo = dialog->textEchoMode();
        label = dialog->labelText();
        EXPECT_EQ(dialog->textValue(), QStringLiteral("abc"));
        dialog->setTextValue(QStringLiteral("typed"));
        dialog->accept();
    });
    EXPECT_EQ(InputBox(QStringLiteral("Enter password"), QStringLiteral("Password"), QStringLiteral("abc"), true),
              QStringLiteral("typed"));
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(label, QStringLiteral("Enter password"));

    WhenBoxShows<QInputDialog>([](QInputDialog* dialog) {
        // Text is entered before the cancel to show that typed text is dropped too.
        dialog->setTextValue(QStringLiteral("typed"));
        dialog->reject();
    });
    EXPECT_EQ(InputBox(QStringLiteral("Name")), QString());
}
