#pragma once

#include "PrintDialogs.h"

#include <QList>

// Cancels every print panel and records the page count each one offered;
// the page's print path runs up to the panel.
class CancellingDialogs : public PrintDialogs
{
public:
    bool runPrint(QPrinter&, int pageCount, QWidget*) override
    {
        pageCounts << pageCount;
        return false;
    }
    QList<int> pageCounts;
};
