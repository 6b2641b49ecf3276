/*
 * Limits the one thread pool shared by the whole application, so other work queued there also runs
 * one task at a time.
 */
#include "platform/ui/PaintThreads.h"

#include <QThreadPool>

namespace ui {

void PaintOnOneThread()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

} // namespace ui
