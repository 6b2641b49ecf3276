#pragma once
// The outcome of a check or a save that can be refused. Either ok, with the value the save
// returns (the keys it wrote; nothing for a plain check), or refused, with the box that says
// why and where the window puts the focus:
//
//   lib::Result<std::int32_t> r = SaveUser(sec, entry, newId);
//   if (!r) {
//       lib::ShowRefusal(r.refusal());          // its text, icon and title
//       FocusField(r.refusal().focus);          // the caller's enum of controls
//       return;
//   }
//   lblId->setText(QString::number(r.value()));
//
// A refused save has written nothing. A database error behind a refusal is kept in `error`.

#include "lib/LibErrors.h"

#include <QString>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace lib {

struct Refusal {
    QString text;                     // the box's text
    QString title;                    // the box's title
    int icon = 64;                    // ui::vbInformation, vbCritical, ...
    int reason = 0;                   // which refusal, an enum of the caller (0: none named)
    int focus = 0;                    // the control that gets the focus, an enum of the caller
    bool clearBox = false;            // that control is emptied first
    std::optional<LibError> error;    // the database error behind the refusal

    template <class Enum>
    bool is(Enum r) const { return reason == int(r); }
    template <class Enum>
    Enum focusOn() const { return Enum(focus); }
};

template <class T = std::monostate>
class Result {
public:
    Result() = default;
    Result(T value) : value_(std::move(value)) {}
    Result(Refusal refusal) : refusal_(std::move(refusal)) {}
    // Refused, keeping what the save did return (the files it made ...).
    Result(T value, Refusal refusal) : value_(std::move(value)), refusal_(std::move(refusal)) {}

    bool ok() const { return !refusal_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The refusal; only when !ok().
    const Refusal& refusal() const { return *refusal_; }
    // A refusal of the caller's named kind.
    template <class Enum>
    bool refused(Enum reason) const { return refusal_ && refusal_->is(reason); }

    const T& value() const { return value_; }
    T& value() { return value_; }
    const T* operator->() const { return &value_; }
    T* operator->() { return &value_; }

private:
    T value_{};
    std::optional<Refusal> refusal_;
};

// A refusal with its box.
inline Refusal Refuse(QString text, QString title, int icon = 64)
{
    Refusal r;
    r.text = std::move(text);
    r.title = std::move(title);
    r.icon = icon;
    return r;
}

// A refusal of the caller's named kind with its box.
template <class Enum>
    requires std::is_enum_v<Enum>
Refusal Refuse(Enum reason, QString text, QString title, int icon = 64)
{
    Refusal r;
    r.reason = int(reason);
    r.text = std::move(text);
    r.title = std::move(title);
    r.icon = icon;
    return r;
}

// The same, putting the focus on the caller's control.
template <class Enum, class Focus>
    requires std::is_enum_v<Enum> && std::is_enum_v<Focus>
Refusal Refuse(Enum reason, QString text, QString title, Focus focus, int icon = 64)
{
    Refusal r = Refuse(reason, std::move(text), std::move(title), icon);
    r.focus = int(focus);
    return r;
}

// Shows the refusal's box.
void ShowRefusal(const Refusal& refusal);

} // namespace lib
