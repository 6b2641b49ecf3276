#pragma once
// The program's key conventions on the application for one scope, as the running program has
// them (Enter moves on, Escape steps back, ...), and off again when the scope ends.

#include "lib/KeyConventions.h"

#include <QApplication>

namespace testsupport {

struct KeyConventionsOn {
    KeyConventionsOn() { lib::InstallKeyConventions(*qApp); }
    ~KeyConventionsOn() { lib::RemoveKeyConventions(*qApp); }
    KeyConventionsOn(const KeyConventionsOn&) = delete;
    KeyConventionsOn& operator=(const KeyConventionsOn&) = delete;
};

} // namespace testsupport
