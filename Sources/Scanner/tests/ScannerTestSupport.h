#pragma once

#include "AppLayout.h"
#include "HeadsUpHelpWidget.h"
#include "LogText.h"
#include "PathHandler.h"
#include "SyntheticTarget.h"
#include "TestEnvironment.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QtTest>

#include <array>
#include <functional>

// Small helpers of the scanner tests.
namespace ScannerTest {

// The staged program's folders: the recogniser library and the cursor pictures.
inline void useStagedProgram()
{
    AppLayout::setApplicationDirOverride(PalimorTest::stageDir() + QStringLiteral("/bin"));
    PathHandler::registerPath("IMAGES", AppLayout::imagesDir());
}

inline QString scannerLogText()
{
    return PalimorTest::logText(QStringLiteral("ScannerLogger.txt"));
}

// Writes a TIFF of w x h of one function of the pixel, 8-bit unless told.
inline bool writePicture(const QString& path, int width, int height,
                         const std::function<std::array<uint16_t, 3>(int, int)>& pixel,
                         SyntheticTarget::TiffVariant variant = SyntheticTarget::TiffVariant())
{
    return SyntheticTarget::writeTiff(path, width, height, variant, pixel);
}

// A scan as a careful user makes it: slightly turned, with noise and blur.
inline SyntheticTarget::Settings carefulScan()
{
    SyntheticTarget::Settings settings;
    settings.rotation = 0.4;
    settings.noise = 1;
    settings.blur = 0.7;
    return settings;
}

inline std::array<uint16_t, 3> grey16(int level8)
{
    const uint16_t v = uint16_t(level8 * 257);
    return {v, v, v};
}

// The widget the pointer finds over the middle of `widget` in `top`.
inline QWidget* widgetOver(QWidget* top, QWidget* widget)
{
    return top->childAt(widget->mapTo(top, widget->rect().center()));
}

// The hint lies on top in `top`: the pointer finds its check box and close
// button; a click on what lies over the button closes it and the load button
// is then what the pointer finds.
inline void closeHintAsTheUserSeesIt(QWidget* top, HeadsUpHelpWidget* hint, QWidget* loadButton)
{
    QVERIFY(hint->isVisible());
    QCOMPARE(widgetOver(top, hint->_showAtStartupCheckBox), static_cast<QWidget*>(hint->_showAtStartupCheckBox));
    QWidget* closeButton = widgetOver(top, hint->btnClose);
    QCOMPARE(closeButton, static_cast<QWidget*>(hint->btnClose));
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QTRY_VERIFY(hint->isHidden());
    QVERIFY(loadButton->isVisible());
    QCOMPARE(widgetOver(top, loadButton), loadButton);
}

}
