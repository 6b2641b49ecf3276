#pragma once
// The outcome of a check or a save that can be refused. Either ok, with the value the save
// returns (the keys it wrote; nothing for a plain check), or refused, with the box that says
// why and the control of the window that takes the focus afterwards:
//
//   lib::Result<std::int32_t> r = SaveUser(sec, entry, newId);
//   if (!r) {
//       lib::ShowRefusal(this, r.refusal());    // its box, then the focus on its control
//       return;
//   }
//   lblId->setText(QString::number(r.value()));
//
// A refused save has written nothing. A database error behind a refusal is kept in `error`.
// A caller that must tell refusals apart gives them a reason of its own enum:
//
//   return lib::Refuse(UserRefused::NameTaken, text, title).Focusing("txtName", true);
//   if (r.refused(UserRefused::UserGone)) ...

#include "lib/LibErrors.h"

#include <QString>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

class QWidget;

namespace lib {

struct Refusal {
    QString text;                     // the box's text
    QString title;                    // the box's title ("": the program's name)
    int icon = 64;                    // ui::vbInformation, vbCritical, ...; 0 none
    QString focus;                    // object name of the control that takes the focus ("": none)
    bool clearBox = false;            // that control (a text box) is emptied first
    int reason = 0;                   // which refusal, an enum of the caller (0: none named)
    std::optional<LibError> error;    // the database error behind the refusal
    // A box ShowRefusal shows before the refusal's own ("": none), an information box of
    // leadTitle: what the check found, as "Stock of batch No. ... will go negative." before
    // "Can't Delete. Some Transactions are using this entry.".
    QString lead;
    QString leadTitle;

    template <class Enum>
    bool is(Enum r) const { return reason == int(r); }

    // The same refusal, putting the focus on the named control (emptied first when asked).
    Refusal Focusing(const QString& control, bool clear = false) const
    {
        Refusal r = *this;
        r.focus = control;
        r.clearBox = clear;
        return r;
    }
    Refusal Focusing(const char* control, bool clear = false) const
    {
        return Focusing(QString::fromLatin1(control), clear);
    }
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
    Refusal r = Refuse(std::move(text), std::move(title), icon);
    r.reason = int(reason);
    return r;
}

// Shows the refusal's box.
void ShowRefusal(const Refusal& refusal);

// Shows the box, then empties (when asked) and focuses the window's control that the
// refusal names, bringing forward the tab page that holds it. A control the window does not
// have, or one that is disabled, is passed over.
void ShowRefusal(QWidget* window, const Refusal& refusal);

} // namespace lib
