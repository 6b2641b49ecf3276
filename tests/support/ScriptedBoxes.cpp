/*
 * Stands in for the user when code under test shows a message or input box. A ScriptedBoxes
 * installs itself as the box handler on construction and puts the earlier one back on destruction,
 * so nested ones must end in reverse order. Each box shown is recorded, checked against open
 * transactions and answered from the front of its queue; message boxes and input boxes have
 * separate queues. Mismatches are reported as non-fatal failures and still get an answer, so the
 * code under test runs on.
 */
#include "ScriptedBoxes.h"

#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string Describe(const ui::BoxRequest& box)
{
    return "\"" + box.text.toStdString() + "\" (" + box.title.toStdString() + ")";
}

std::string Describe(const ui::InputRequest& box)
{
    return "\"" + box.prompt.toStdString() + "\" (" + box.title.toStdString() + ")";
}

// Gives the default answer, or Cancel for an input box, after the failure, so a forgotten script
// does not leave the test waiting for a user.
class Unscripted : public ui::BoxHandler {
public:
    int Show(const ui::BoxRequest& box) override
    {
        ADD_FAILURE() << "box " << Describe(box) << " shown with no ScriptedBoxes in place";
        return ui::DefaultAnswer(box);
    }
    QString Input(const ui::InputRequest& box, bool* ok) override
    {
        ADD_FAILURE() << "input box " << Describe(box) << " shown with no ScriptedBoxes in place";
        if (ok)
            *ok = false;
        return QString();
    }
};

} // namespace

namespace testsupport {

void RequireNoOpenTransaction(const std::string& what)
{
    if (const int open = db::OpenTransactions(); open > 0)
        ADD_FAILURE() << what << " shown while " << open
                      << " transaction(s) are open: the files stay locked while the user reads it";
}

ui::BoxHandler& UnscriptedBoxes()
{
    // Static, so the returned reference stays valid after the call.
    static Unscripted handler;
    return handler;
}

} // namespace testsupport

ScriptedBoxes::ScriptedBoxes()
    : previous_(ui::SetBoxHandler(this))
{
}

ScriptedBoxes::~ScriptedBoxes()
{
    // The earlier handler goes back before the early return below, or a fatal failure would leave
    // a pointer to a destroyed object installed.
    ui::SetBoxHandler(previous_);
    // After a fatal failure the rest of the test did not run: its answers are no news.
    if (::testing::Test::HasFatalFailure())
        return;
    for (const BoxAnswer& answer : answers_) {
        if (answer.text)
            ADD_FAILURE() << "the box \"" << answer.text->toStdString() << "\" was expected but never shown";
        else
            ADD_FAILURE() << "answer " << answer.result << " was queued but no box was shown for it";
    }
    for (const InputAnswer& answer : inputAnswers_)
        ADD_FAILURE() << "input \"" << answer.text.toStdString() << "\" was queued but no input box was shown for it";
}

ScriptedBoxes& ScriptedBoxes::Answer(int result)
{
    // Zero is the queue's own mark for the default button. It is still queued after the failure,
    // so it plays as AnswerDefault() would.
    if (result == 0)
        ADD_FAILURE() << "Answer(0): queue the default button with AnswerDefault()";
    answers_.push_back(BoxAnswer{result, std::nullopt});
    return *this;
}

ScriptedBoxes& ScriptedBoxes::Answer(std::initializer_list<int> results)
{
    for (int result : results)
        Answer(result);
    return *this;
}

ScriptedBoxes& ScriptedBoxes::AnswerDefault(int times)
{
    // A count of zero or less queues nothing.
    for (int i = 0; i < times; ++i)
        answers_.push_back(BoxAnswer{});
    return *this;
}

ScriptedBoxes& ScriptedBoxes::Expect(const QString& text, int result)
{
    answers_.push_back(BoxAnswer{result, text});
    return *this;
}

ScriptedBoxes& ScriptedBoxes::AnswerInput(const QString& text, bool ok)
{
    inputAnswers_.push_back(InputAnswer{text, ok});
    return *this;
}

// Replaces any earlier callback. Input boxes do not call it.
void ScriptedBoxes::OnBox(std::function<void(const ui::BoxRequest&)> callback)
{
    onBox_ = std::move(callback);
}

ui::BoxRequest ScriptedBoxes::Last() const
{
    return boxes_.isEmpty() ? ui::BoxRequest{} : boxes_.last();
}

QStringList ScriptedBoxes::Texts() const
{
    QStringList texts;
    for (const ui::BoxRequest& box : boxes_)
        texts << box.text;
    return texts;
}

QStringList ScriptedBoxes::Titles() const
{
    QStringList titles;
    for (const ui::BoxRequest& box : boxes_)
        titles << box.title;
    return titles;
}

void ScriptedBoxes::Clear()
{
    boxes_.clear();
    inputs_.clear();
}

int ScriptedBoxes::Show(const ui::BoxRequest& box)
{
    // Recorded before the callback runs, so the callback already finds this box in Last().
    boxes_.append(box);
    testsupport::RequireNoOpenTransaction("box " + Describe(box));
    if (onBox_)
        onBox_(box);
    // Looked at only after the callback, so an answer the callback queues can still serve this
    // box.
    if (answers_.empty()) {
        ADD_FAILURE() << "box " << Describe(box) << " shown with no answer queued for it";
        return ui::DefaultAnswer(box);
    }
    const BoxAnswer answer = answers_.front();
    answers_.pop_front();
    // A wrong text does not keep the answer back: it is used up and given all the same, so later
    // answers stay in step with their boxes.
    if (answer.text && *answer.text != box.text)
        ADD_FAILURE() << "box " << Describe(box) << " shown where \"" << answer.text->toStdString()
                      << "\" was expected";
    if (answer.result == 0)
        return ui::DefaultAnswer(box);

    const std::vector<int> buttons = ui::BoxButtons(box.buttons);
    // The default replaces an answer the box does not offer, so the caller never gets a button it
    // did not ask for.
    if (std::find(buttons.begin(), buttons.end(), answer.result) == buttons.end()) {
        ADD_FAILURE() << "scripted answer " << answer.result << " is not a button of the box " << Describe(box);
        return ui::DefaultAnswer(box);
    }
    return answer.result;
}

QString ScriptedBoxes::Input(const ui::InputRequest& box, bool* ok)
{
    inputs_.append(box);
    testsupport::RequireNoOpenTransaction("input box " + Describe(box));
    if (inputAnswers_.empty()) {
        ADD_FAILURE() << "input box " << Describe(box) << " shown with no answer queued for it";
        if (ok)
            *ok = false;
        return QString();
    }
    InputAnswer answer = inputAnswers_.front();
    inputAnswers_.pop_front();
    if (ok)
        *ok = answer.ok;
    // A cancelled input gives an empty string even if a text was queued with it.
    return answer.ok ? answer.text : QString();
}
