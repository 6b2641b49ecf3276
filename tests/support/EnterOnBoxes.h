#pragma once
// Answers every box with its default button, as Enter does, and keeps what it was shown: the
// walks look for boxes that should not be there, and at the default of the one that should.

#include "platform/ui/MsgBox.h"

#include <QList>
#include <QStringList>

namespace testsupport {

class EnterOnBoxes : public ui::BoxHandler {
public:
    EnterOnBoxes() : previous_(ui::SetBoxHandler(this)) {}
    ~EnterOnBoxes() override { ui::SetBoxHandler(previous_); }
    EnterOnBoxes(const EnterOnBoxes&) = delete;
    EnterOnBoxes& operator=(const EnterOnBoxes&) = delete;
    int Show(const ui::BoxRequest& box) override
    {
        shown.append(box);
        return ui::DefaultAnswer(box);
    }
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return {};
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const ui::BoxRequest& b : shown)
            texts << b.text;
        return texts;
    }
    QList<ui::BoxRequest> shown;

private:
    ui::BoxHandler* previous_;
};

} // namespace testsupport
