#pragma once
// Answers message and input boxes from a script and records every box shown, so a test can
// assert the exact text, title, icon and buttons. Installs itself while it lives:
//
//   ScriptedBoxes boxes;
//   boxes.Answer(ui::vbYes);
//   form.cmdExit_Click();
//   EXPECT_EQ(boxes.Last().text, "Are you sure you want to Exit?");
//
// A box with no queued answer gets the answer of its default button (the OnBox callback,
// when set, is asked first). An input box with no queued answer returns its default text.

#include "platform/ui/MsgBox.h"
#include "support/QtPrinters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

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
    // Queues the answer of the next input box; ok = false answers Cancel.
    ScriptedBoxes& AnswerInput(const QString& text, bool ok = true);
    // Asked for each box without a queued answer; a return of 0 falls back to the default.
    void OnBox(std::function<int(const ui::BoxRequest&)> callback);

    const QList<ui::BoxRequest>& boxes() const { return boxes_; }
    const QList<ui::InputRequest>& inputs() const { return inputs_; }
    // The last box shown (an empty request when none was shown).
    ui::BoxRequest Last() const;
    // The texts of the boxes shown, in order.
    QStringList Texts() const;
    QStringList Titles() const;

    // Forgets the recorded boxes and input boxes (queued answers stay).
    void Clear();
    // Drops the answers not used yet.
    void ClearAnswers();
    int PendingAnswers() const { return int(answers_.size()); }
    int PendingInputs() const { return int(inputAnswers_.size()); }

    int Show(const ui::BoxRequest& box) override;
    QString Input(const ui::InputRequest& box, bool* ok) override;

private:
    struct InputAnswer {
        QString text;
        bool ok = true;
    };
    ui::BoxHandler* previous_ = nullptr;
    std::deque<int> answers_;
    std::deque<InputAnswer> inputAnswers_;
    std::function<int(const ui::BoxRequest&)> onBox_;
    QList<ui::BoxRequest> boxes_;
    QList<ui::InputRequest> inputs_;
};
