#include "ScriptedBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>

ScriptedBoxes::ScriptedBoxes()
    : previous_(ui::SetBoxHandler(this))
{
}

ScriptedBoxes::~ScriptedBoxes()
{
    ui::SetBoxHandler(previous_);
}

ScriptedBoxes& ScriptedBoxes::Answer(int result)
{
    answers_.push_back(result);
    return *this;
}

ScriptedBoxes& ScriptedBoxes::Answer(std::initializer_list<int> results)
{
    for (int result : results)
        answers_.push_back(result);
    return *this;
}

ScriptedBoxes& ScriptedBoxes::AnswerInput(const QString& text, bool ok)
{
    inputAnswers_.push_back(InputAnswer{text, ok});
    return *this;
}

void ScriptedBoxes::OnBox(std::function<int(const ui::BoxRequest&)> callback)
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

void ScriptedBoxes::ClearAnswers()
{
    answers_.clear();
    inputAnswers_.clear();
}

int ScriptedBoxes::Show(const ui::BoxRequest& box)
{
    boxes_.append(box);
    int result = 0;
    if (!answers_.empty()) {
        result = answers_.front();
        answers_.pop_front();
    } else if (onBox_) {
        result = onBox_(box);
    }
    if (result == 0)
        return ui::DefaultAnswer(box);

    const std::vector<int> buttons = ui::BoxButtons(box.buttons);
    if (std::find(buttons.begin(), buttons.end(), result) == buttons.end()) {
        ADD_FAILURE() << "scripted answer " << result << " is not a button of the box \""
                      << box.text.toStdString() << "\" (" << box.title.toStdString() << ")";
        return ui::DefaultAnswer(box);
    }
    return result;
}

QString ScriptedBoxes::Input(const ui::InputRequest& box, bool* ok)
{
    inputs_.append(box);
    if (inputAnswers_.empty()) {
        if (ok)
            *ok = true;
        return box.defaultText;
    }
    InputAnswer answer = inputAnswers_.front();
    inputAnswers_.pop_front();
    if (ok)
        *ok = answer.ok;
    return answer.ok ? answer.text : QString();
}
