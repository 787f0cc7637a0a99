#include "BusyCursor.h"

#include <QApplication>
#include <QCursor>

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The event loop does not run until the work is done: hand the cursor
    // to the display server now.
    QApplication::sync();
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}
