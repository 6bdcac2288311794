#pragma once

#include "QuorvaneDevice/Simulator.h"

namespace quvsim {

// How the virtual printer turns a received job into a sheet: Ghostscript
// rasterises each file it received (PostScript as CMYK with "tiff32nc", PDF
// as RGB with "tiff24nc", device colours passed through unconverted) at the
// resolution of the first source page; without Ghostscript the source pages
// stand in. The pages are written as one TIFF into the tray folder.
namespace SheetPrinter {

bool print(const QStringList& jobFiles, const QStringList& sourcePages, const QString& trayFolder, PrintedSheet* sheet,
           QString* error);
// A chart page saved as EPS, PostScript or PDF rendered into TIFF pages in a
// folder: three channels as RGB, else CMYK, device values passed through.
bool rasterisePageFile(const QString& file, int channels, double dpi, const QString& folder, QStringList* pages,
                       QString* error);
// A page file with extra inks (DeviceN) rendered one plane per ink with
// Ghostscript's "tiffsep": for every page the grey plane files of the inks,
// in the order of the ink names (0 full ink, 255 none).
bool separatePageFile(const QString& file, const QStringList& inkNames, double dpi, const QString& folder,
                      QVector<QStringList>* pagePlanes, QString* error);
// Ghostscript as found on the PATH; empty when there is none.
QString ghostscript();

}

}
