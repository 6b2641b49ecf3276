#pragma once
// Answers message and input boxes from a script and records every box shown, so a test can
// assert the exact text, title, icon and buttons. Installs itself while it lives:
//
//   ScriptedBoxes boxes;
//   boxes.Answer(ui::vbYes);
//   form.cmdExit_Click();
//   EXPECT_EQ(boxes.Last().text, "Are you sure you want to Exit?");
//
// The script is strict: a box shown with no answer queued for it fails the test, and so does
// an answer still queued when the ScriptedBoxes goes away (at the end of the test for one a
// fixture holds). A box the user would just confirm is queued as well, with AnswerDefault()
// or, naming the text it must show, Expect(). Input boxes are answered by AnswerInput()
// alike. Outside any ScriptedBoxes, every test executable has a handler that fails the test
// on any box (see TestMain.cpp); ShowQtBoxes lets a test see the real Qt boxes.

#include "platform/ui/MsgBox.h"
#include "support/QtPrinters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <string>

class ScriptedBoxes : public ui::BoxHandler {
public:
    ScriptedBoxes();
    ~ScriptedBoxes() override;
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    // Queues answers for the next boxes, in order. An answer that is not one of the box's
    // buttons fails the test.
    ScriptedBoxes& Answer(int result);
    ScriptedBoxes& Answer(std::initializer_list<int> results);
    // Queues the answer of the box's default button (what Enter would press), for the next
    // box or the next `times` boxes.
    ScriptedBoxes& AnswerDefault(int times = 1);
    // Queues an answer for a box that must show exactly this text: another text fails the
    // test. Without a result the box's default button answers.
    ScriptedBoxes& Expect(const QString& text, int result = 0);
    // Queues the answer of the next input box; ok = false answers Cancel.
    ScriptedBoxes& AnswerInput(const QString& text, bool ok = true);
    // Called with each box as it shows, before it is answered (to look at the program's
    // state at that moment). It answers nothing: the answers come from the queue.
    void OnBox(std::function<void(const ui::BoxRequest&)> callback);

    const QList<ui::BoxRequest>& boxes() const { return boxes_; }
    const QList<ui::InputRequest>& inputs() const { return inputs_; }
    // The last box shown (an empty request when none was shown).
    ui::BoxRequest Last() const;
    // The texts of the boxes shown, in order.
    QStringList Texts() const;
    QStringList Titles() const;

    // Forgets the recorded boxes and input boxes (queued answers stay).
    void Clear();
    int PendingAnswers() const { return int(answers_.size()); }
    int PendingInputs() const { return int(inputAnswers_.size()); }

    int Show(const ui::BoxRequest& box) override;
    QString Input(const ui::InputRequest& box, bool* ok) override;

private:
    struct BoxAnswer {
        int result = 0;                   // 0: the default button
        std::optional<QString> text;      // the text the box must show
    };
    struct InputAnswer {
        QString text;
        bool ok = true;
    };
    ui::BoxHandler* previous_ = nullptr;
    std::deque<BoxAnswer> answers_;
    std::deque<InputAnswer> inputAnswers_;
    std::function<void(const ui::BoxRequest&)> onBox_;
    QList<ui::BoxRequest> boxes_;
    QList<ui::InputRequest> inputs_;
};

// While it lives, boxes show as the program shows them (Qt's message and input dialogs),
// for the tests of those dialogs themselves.
class ShowQtBoxes {
public:
    ShowQtBoxes() : previous_(ui::SetBoxHandler(nullptr)) {}
    ~ShowQtBoxes() { ui::SetBoxHandler(previous_); }
    ShowQtBoxes(const ShowQtBoxes&) = delete;
    ShowQtBoxes& operator=(const ShowQtBoxes&) = delete;

private:
    ui::BoxHandler* previous_;
};

namespace testsupport {

// The handler of a test executable outside any ScriptedBoxes: every box fails the test.
ui::BoxHandler& UnscriptedBoxes();

// Fails the test when a db::Transaction is open: no box or modal dialog may wait for the user
// inside a save. what names the box or dialog in the failure. ScriptedBoxes and
// ScriptedDialogs call it for everything they are shown.
void RequireNoOpenTransaction(const std::string& what);

} // namespace testsupport
