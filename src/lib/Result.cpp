#include "lib/Result.h"

#include "platform/ui/MsgBox.h"

namespace lib {

void ShowRefusal(const Refusal& refusal)
{
    ui::MsgBox(refusal.text, refusal.icon, refusal.title);
}

} // namespace lib
