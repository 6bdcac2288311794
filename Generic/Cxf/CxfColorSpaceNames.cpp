/*
 * Gives the colour space number as decimal text: 9 gives "9".
 */
#include "CxfColorSpaceNames.h"

QString cxfColorSpaceName(int colorSpace)
{
    return QString::number(colorSpace);
}
