#pragma once
// Small helpers the entry windows share: the box of a failed step and the
// reading of ids from tags and lists.

#include "lib/LibErrors.h"
#include "platform/db/Value.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"

#include <QComboBox>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace entries::docwin {

inline const QString kInfoTitle = QStringLiteral("Inforamtion Message");

// The box of a failed step of the window: "<label><number> <description>".
inline void StepBox(const QString& label, const lib::LibError& e, const QString& title = kInfoTitle)
{
    ui::MsgBox(label + QString::number(e.number) + QLatin1Char(' ') + e.description, ui::vbInformation, title);
}

// The boxes of the failed steps, one after another.
inline void StepBoxes(const QString& label, const std::vector<lib::LibError>& errors)
{
    for (const lib::LibError& e : errors)
        StepBox(label, e);
}

// Runs a step of the window; a failure shows its box and the window goes on.
template <class F>
void Step(const QString& label, F&& f, const QString& title = kInfoTitle)
{
    if (const auto err = lib::Attempt(std::forward<F>(f)))
        StepBox(label, *err, title);
}

// The id a control's tag holds (0 when none).
inline std::int32_t TagId(const QObject* control)
{
    return std::int32_t(db::Val(ui::Tag(control)));
}

// The item data of a list's chosen item (0 when none is chosen).
inline std::int32_t ItemData(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

} // namespace entries::docwin
