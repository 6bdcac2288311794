#pragma once

// In-process control of the simulated instruments, for tests and tools: plug and
// unplug instruments, act as their operator, set up the virtual display, the
// room light and the virtual printer, inject faults and read the trace. Every
// call belongs to the GUI thread.

#include "QuorvaneDevice/QuorvaneDevice.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

namespace quvsim {

struct QUV_DEVICE_EXPORT Tristimulus {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// Where a hand-held or colorimeter head is.
enum class Placement {
    // The operator does what the instrument needs: on the tile to calibrate, on
    // the screen position to measure emission.
    Automatic,
    WhiteTile,
    Screen,
    Ambient,
    Sheet,
    Air
};

// The colorimeter's diffuser: Rear (on a display), Projector, Ambient (over the lens).
enum class Diffuser { Rear, Projector, Ambient };

// How the operator drags a hand-held across a row.
struct QUV_DEVICE_EXPORT ScanOptions {
    bool reverse = false;       // right to left
    int droppedPatches = 0;     // too fast: this many patches are missed
    int extraPatches = 0;       // readings beyond the row's end
    bool extraLeading = false;  // one reading of the paper before the first patch
    bool releasedEarly = false; // button let go before the end of the row
    int durationMs = 3000;      // operator time for the row (scaled by the time scale)
};

class QUV_DEVICE_EXPORT Instrument
{
public:
    virtual ~Instrument();

    virtual QString model() const = 0;
    virtual QString deviceName() const = 0;
    virtual QString serialNumber() const = 0;
    virtual QString path() const = 0;
    virtual bool isPlugged() const = 0;

    // State as the instrument reports it (changes reach clients as kind 3).
    virtual QVariant attribute(const QString& key) const = 0;
    virtual void setAttribute(const QString& key, const QVariant& value) = 0;
    virtual QString mode() const = 0;
    virtual void setMode(const QString& mode) = 0;
    virtual void setModes(const QStringList& modes) = 0;
    virtual int calibrationStatus() const = 0;
    virtual void setCalibrationStatus(int status) = 0;
    virtual void setLaunchError(int code) = 0;
    virtual void setAvailable(bool available) = 0;
    virtual void setEnabled(bool enabled) = 0;

    // Operator actions; false when the instrument has no such part or cannot do it now.
    virtual bool pressButton() = 0;
    virtual bool place(Placement placement) = 0;
    virtual bool placeOnScreen(const QPoint& globalPosition) = 0;
    virtual bool setDiffuser(Diffuser diffuser) = 0;
    virtual bool scanRow(int page, int row, const ScanOptions& options = ScanOptions()) = 0;
    virtual bool measureSpot(int page, int row, int column) = 0;
    virtual bool loadSheet(int page, const QPointF& offsetMm = QPointF(20, 20), double angleDegrees = 0) = 0;
    virtual bool moveArm(const QPointF& positionMm) = 0;
    virtual bool pressAtPatch(int row, int column, const QPointF& errorMm = QPointF()) = 0;
    virtual bool insertSheet(int page) = 0;
    virtual bool removeSheet() = 0;
    virtual bool jamSheet() = 0;
    // The operator follows the program on their own (see README).
    virtual void setAutopilot(bool on) = 0;

    // What the instrument shows: its LED configuration, arm position, ...
    virtual QString ledState() const = 0;
    virtual QPointF armPosition() const = 0;
    // Names of the commands received so far, in order.
    virtual QStringList receivedCommands() const = 0;
};

// One virtual display per screen: what the instruments see of the pixels the
// program paints there.
class QUV_DEVICE_EXPORT VirtualDisplay
{
public:
    virtual ~VirtualDisplay();

    virtual QStringList technologies() const = 0;
    virtual bool setTechnology(const QString& name) = 0;
    virtual QString technology() const = 0;
    // The colorimeter correction key that fits the technology ("Generic Type 9", ...).
    virtual QString correctionKey() const = 0;
    virtual void setWhiteLuminance(double candelasPerSquareMetre) = 0;
    virtual void setBlackLuminance(double candelasPerSquareMetre) = 0;
    virtual void setWhitePoint(double x, double y) = 0;
    // Exponent of the panel response (each channel deviates slightly from it).
    virtual void setGamma(double gamma) = 0;
    // Panel response of each channel to its drive d (0-1): "power" (d^gamma),
    // "toe" (d^gamma (1 - t) + t d^(gamma + 1.5), t the toe share, darker in the
    // shadows) or "sRGB" (the IEC 61966-2-1 curve; the gamma is not used).
    // False for another name or a toe outside 0-1.
    virtual bool setResponse(const QString& curve, double toe = 0.15) = 0;
    virtual QString response() const = 0;
    // Share of each channel's drive pulled towards its neighbours' drives
    // (0.005 = 0.5 %): the channels then no longer add up exactly.
    virtual void setCrosstalk(double fraction) = 0;
    // On-screen controls: backlight (0-1), contrast (0-1.5), RGB gains (0-1.2).
    virtual void setBrightness(double level) = 0;
    virtual void setContrast(double level) = 0;
    virtual void setGains(double red, double green, double blue) = 0;
    // Video look-up table: 256 entries per channel, 0-65535.
    virtual bool setVideoLut(const QVector<quint16>& red, const QVector<quint16>& green, const QVector<quint16>& blue) = 0;
    virtual void resetVideoLut() = 0;
    // Where the pixels' look-up table comes from. CrtcGamma (the default):
    // the gamma ramp of the X CRTC that shows the screen, resampled to 256
    // entries and read at every sample and truth query, whenever the program
    // runs on an X server whose CRTC has a ramp; the table of setVideoLut
    // otherwise. Table: always that table.
    enum class LutSource { CrtcGamma, Table };
    virtual void setLutSource(LutSource source) = 0;
    virtual LutSource lutSource() const = 0;
    // Relative luminance loss in the corners (0.08 = 8 %).
    virtual void setUniformityLoss(double loss) = 0;
    // Noise multiplier (0 = none, 1 = a real instrument's).
    virtual void setNoise(double factor) = 0;
    // Luminance rise while warming up (0.03 = 3 %); 0 switches the drift off.
    virtual void setWarmUpDrift(double fraction) = 0;

    // Absolute XYZ (cd/m²) the display emits for an 8-bit colour at a position
    // given relative to the screen (0-1), without noise: the truth a well
    // matched instrument reports.
    virtual Tristimulus emittedXyz(const QColor& color, const QPointF& relativePosition = QPointF(0.5, 0.5)) const = 0;
    // Spectral radiance in W/(sr m² nm), 380-730 nm in 10 nm steps.
    virtual QVector<double> emittedSpectrum(const QColor& color, const QPointF& relativePosition = QPointF(0.5, 0.5)) const = 0;
};

// The light of the room the instruments see in ambient mode and as flare.
class QUV_DEVICE_EXPORT Ambient
{
public:
    virtual ~Ambient();
    virtual void setIlluminance(double lux) = 0;
    virtual double illuminance() const = 0;
    // "D50", "D65", "A", "F2", "F11" or "LED".
    virtual bool setIlluminant(const QString& name) = 0;
    virtual QString illuminant() const = 0;
};

// Measurement conditions of reflective readings.
enum class Condition { M0, M1, M2 };

// A sheet the virtual printer put into its output tray: one TIFF, one page
// per directory, at the resolution of the pages the program printed.
struct QUV_DEVICE_EXPORT PrintedSheet {
    QString path;
    int pages = 0;
    double dpi = 0;
    QDateTime printedAt;
    // The program's page files the job was made from, in page order.
    QStringList sourcePages;
    // False when the source pages were taken as they were (no Ghostscript).
    bool rasterised = false;
};

// The chart the chart instruments measure and the printer that printed it.
class QUV_DEVICE_EXPORT VirtualPrinter
{
public:
    virtual ~VirtualPrinter();

    // Loads a chart (TIFF, one page per directory; RGB, CMYK, grey or CMYK with
    // up to four extra inks named by the InkNames tag: orange, green, red,
    // violet; a chart saved one file per page as "<stem>_<i>_<n>" is gathered)
    // with its patch places: from the layout manifests the colour engine
    // wrote, else from a layout written by hand beside it ("<name>.json").
    virtual bool loadChart(const QString& tiffPath, QString* error = nullptr) = 0;
    virtual QString chartPath() const = 0;
    virtual int pageCount() const = 0;
    // Folder where printed pages are dropped; the newest TIFF there is the
    // default chart.
    virtual QString trayFolder() const = 0;
    virtual void setOpticalBrighteners(bool present) = 0;
    virtual void setNoise(double factor) = 0;
    virtual void setDryingDrift(double fraction) = 0;
    // The press that prints: "A" (coated paper, the default) or "B" (uncoated
    // paper, weaker inks, more dot gain: a smaller gamut). False for another id.
    virtual bool setPrinterId(const QString& id) = 0;
    virtual QString printerId() const = 0;
    // Tone value increase added at 50 % for every ink (0.05: a +5 % drift).
    virtual void setDotGainChange(double change) = 0;

    // Reflectance factors (380-730 nm, 10 nm) of device values 0-1 in the
    // chart's channel order (RGB, CMYK, CMYK and extra inks in the loaded
    // chart's ink order, or one grey channel), without noise.
    virtual QVector<double> reflectance(const QVector<double>& deviceValues, Condition condition) const = 0;
    // The same on a named press; empty for an unknown id.
    virtual QVector<double> reflectance(const QString& printerId, const QVector<double>& deviceValues,
                                        Condition condition) const = 0;
    // The printed sheet's own reflectance at a patch of the loaded chart: the
    // pixels under the instrument's aperture, print non-uniformity included
    // (scaled by the noise factor); empty when the patch is not known.
    virtual QVector<double> patchReflectance(int page, int row, int column, Condition condition) const = 0;

    // A print job: the files the printing system sent (PostScript or PDF,
    // in page order) and the program's page files they were made from. What
    // arrived is rasterised with Ghostscript (CMYK PostScript as CMYK, PDF
    // as RGB) at the source pages' resolution; without Ghostscript the
    // source pages are taken and the framework log says so. The sheet lands
    // in the tray folder and becomes the chart. False, with the reason, when
    // no sheet landed.
    virtual bool receivePrintJob(const QStringList& jobFiles, const QStringList& sourcePages,
                                 PrintedSheet* sheet = nullptr, QString* error = nullptr) = 0;
    // The sheets printed since the world was reset, oldest first.
    virtual QList<PrintedSheet> printedSheets() const = 0;
};


// ---- Simulated USB ----------------------------------------------------------
// A bus of USB devices in enumeration order: hub chips (each a high-speed face,
// a SuperSpeed face and an optional billboard face, with an I2C master behind
// them) among other devices. The host side (devices, open, control) may be
// called from any thread; the set-up calls belong to the GUI thread.

// What a host sees of one device. Speed: 1 low, 2 full, 3 high, 4 SuperSpeed, 0 other.
struct QUV_DEVICE_EXPORT UsbDeviceInfo {
    quint64 id = 0; // stable while the device stays on the bus
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint8 deviceClass = 0;
    quint8 deviceSubClass = 0;
    int speed = 0;
    quint32 location = 0; // (bus << 24) | port i << (20 - 4i)
    QString name;
};

// One control request: the setup packet's fields.
struct QUV_DEVICE_EXPORT UsbSetup {
    quint8 requestType = 0;
    quint8 request = 0;
    quint16 value = 0;
    quint16 index = 0;
    quint16 length = 0;
};

// Results of the bus's host calls.
enum class UsbStatus { Ok, NoDevice, Stall, Busy, Timeout };

// A device on the I2C bus behind a hub chip's master, at an 8-bit address as
// the bridge uses it. The sub-address is the low bytes of the request's address
// word (as many as the master's address length), most significant first.
class QUV_DEVICE_EXPORT I2cSlave
{
public:
    virtual ~I2cSlave();
    // False: the slave does not acknowledge (NAK).
    virtual bool i2cWrite(const QByteArray& subAddress, const QByteArray& data) = 0;
    // False: NAK. The master truncates or zero-pads the answer to count bytes.
    virtual bool i2cRead(const QByteArray& subAddress, int count, QByteArray* answer) = 0;
};

// An I2C slave that keeps every transfer and answers reads with readAnswer.
class QUV_DEVICE_EXPORT RecordingI2cSlave : public I2cSlave
{
public:
    struct Transfer {
        bool write = false;
        QByteArray subAddress;
        QByteArray data; // written bytes, or the answer given
        int count = 0;
    };
    bool i2cWrite(const QByteArray& subAddress, const QByteArray& data) override;
    bool i2cRead(const QByteArray& subAddress, int count, QByteArray* answer) override;

    QVector<Transfer> transfers;
    QByteArray readAnswer;
    bool acknowledge = true;
};

// One simulated hub chip (vendor 0x0BDA).
class QUV_DEVICE_EXPORT UsbHubChip
{
public:
    virtual ~UsbHubChip();
    // "UsbHub#<n>": the selector of its fault rules and its trace entries.
    virtual QString name() const = 0;
    // Enumeration positions of the faces: Absent leaves a face off the bus,
    // Appended puts it after the devices with a position.
    static constexpr int Absent = -1;
    static constexpr int Appended = -2;
    virtual void setPositions(int highSpeed, int superSpeed, int billboard = Absent) = 0;
    virtual void setProductIds(quint16 superSpeed, quint16 highSpeed) = 0;
    // The status record (32 bytes; shorter input replaces the first bytes).
    virtual void setStatusRecord(const QByteArray& bytes) = 0;
    virtual QByteArray statusRecord() const = 0;
    virtual bool runsFlashCode() const = 0;
    virtual bool vendorCommandsEnabled() const = 0;
    // The master's configuration: slave address, address length, speed code, flag byte.
    virtual QVector<int> busConfiguration() const = 0;
    virtual QByteArray flash() const = 0;
    virtual QByteArray memory(int address, int count) const = 0;
    virtual int dataPort() const = 0;
    // I2C slaves (not owned); null removes the one at that address.
    virtual void attachSlave(quint8 address, I2cSlave* slave) = 0;
    // The scaler's SPI flash behind the bridge at 0x94.
    virtual QByteArray scalerFlash(int address, int count) const = 0;
    virtual int scalerReboots() const = 0;

    virtual bool isPlugged() const = 0;
    virtual void unplug() = 0;
    virtual void replug() = 0;
    // Another process holds the chip's devices open: every open fails.
    virtual void setHeldElsewhere(bool held) = 0;
    // Time the chip stays off the bus after a reset (scaled by the time scale).
    virtual void setReenumerationDelay(int milliseconds) = 0;
};

class QUV_DEVICE_EXPORT UsbBus
{
public:
    // The world's bus (made on first use; does not start the device framework).
    static UsbBus& instance();

    // Options: "highSpeed", "superSpeed", "billboard" (positions), "productSuperSpeed",
    // "productHighSpeed", "firmware" (unsigned), "revision", "flashCode" (bool).
    virtual UsbHubChip* addHubChip(const QVariantMap& options = QVariantMap()) = 0;
    virtual void removeHubChip(UsbHubChip* chip) = 0;
    virtual QList<UsbHubChip*> hubChips() const = 0;
    // A device of another kind at a position (-1: after the others).
    virtual void addDevice(const UsbDeviceInfo& device, int position = -1) = 0;
    // Removes every chip and device.
    virtual void clear() = 0;

    // Host side.
    virtual QVector<UsbDeviceInfo> devices() const = 0;
    virtual bool deviceInfo(quint64 id, UsbDeviceInfo* info) const = 0;
    // Exclusive: a device already open (here or elsewhere) answers Busy.
    virtual UsbStatus open(quint64 id) = 0;
    virtual void close(quint64 id) = 0;
    // One control transfer; data holds setup.length bytes either way.
    virtual UsbStatus control(quint64 id, const UsbSetup& setup, quint8* data) = 0;
    // The world's time scale (fixed waits of the host side follow it).
    virtual double timeScale() const = 0;

protected:
    virtual ~UsbBus();
};

// ---- Simulated monitors -------------------------------------------------------
// Monitors in front of the virtual displays: the edition's monitors, whose
// scaler sits at I2C address 0x6E behind the hub chip built into them, and
// third-party monitors driven over DDC/CI VCP codes. Reads of an unplugged
// monitor answer empty values (-1, empty lists), never the state it had.

// A scaler colour pipeline: pre-LUT knots at link codes 0, 8, ..., 1016, 1023
// (0-65535, one curve for R, G, B), the matrix row by row, three post-LUTs of
// 1024 knots (0-65535).
struct QUV_DEVICE_EXPORT MonitorPipeline {
    QVector<double> preLut;
    QVector<double> matrix;
    QVector<QVector<double>> postLuts;
};

class QUV_DEVICE_EXPORT Monitor
{
public:
    virtual ~Monitor();
    virtual QString model() const = 0;
    // EDID maker id ("KQT" for the edition's monitors).
    virtual QString maker() const = 0;
    virtual QString serialNumber() const = 0;
    virtual int screen() const = 0;
    // The monitor's 128-byte EDID (maker, name in 0xFC, serial in 0xFF).
    virtual QByteArray edid() const = 0;
    virtual bool isPlugged() const = 0;
    virtual void unplug() = 0;
    virtual void replug() = 0;
    virtual bool isOn() const = 0;
    virtual void setPower(bool on) = 0;
    // Noise-free XYZ (cd/m²) of an 8-bit colour at a position of its screen.
    virtual Tristimulus truthXyz(const QColor& color, const QPointF& relativePosition = QPointF(0.5, 0.5)) const = 0;
};

class QUV_DEVICE_EXPORT EditionMonitor : public Monitor
{
public:
    virtual UsbHubChip* hubChip() const = 0;
    // "2.7"; setFirmwareVersion takes "<major>.<minor>", each 0-255.
    virtual QString firmwareVersion() const = 0;
    virtual bool setFirmwareVersion(const QString& version) = 0;
    virtual void factoryReset() = 0;
    // Preset codes: 1-3 are CAL1-CAL3; -1 for the active one.
    virtual int activePreset() const = 0;
    virtual bool osdLocked() const = 0;
    virtual bool colorStateOpen() const = 0;
    virtual int brightness(int preset = -1) const = 0;
    virtual int contrast(int preset = -1) const = 0;
    virtual MonitorPipeline committedPipeline(int preset = -1) const = 0;
    virtual MonitorPipeline workingPipeline() const = 0;
    virtual bool uniformityOn(int preset = -1) const = 0;
    // Factors 0-1, three per grid point, row by row (empty when none was saved).
    virtual QVector<double> uniformityTable(int preset = -1) const = 0;
    // The model's uniformity grid: width = columns, height = rows.
    virtual QSize uniformityGrid() const = 0;
    // "d-M-yy-h-m" as the scaler stores it, empty when none.
    virtual QString calibrationTime(int preset = -1) const = 0;
    virtual int protocolErrors() const = 0;
};

// A third-party monitor reached over DDC/CI (VCP 0x10 luminance, 0x12 contrast,
// 0x14 colour preset, 0x16/0x18/0x1A gains, 0x0C colour temperature).
class QUV_DEVICE_EXPORT DdcMonitor : public Monitor
{
public:
    enum class Result { Ok, Unsupported, TransientError, PersistentError };
    // The capability string: exactly the codes the monitor has.
    virtual QString capabilities() const = 0;
    virtual Result readVcp(quint8 code, int* current, int* maximum) = 0;
    virtual Result writeVcp(quint8 code, int value) = 0;
    // Time a written value needs to show (scaled by the time scale).
    virtual int settleMs() const = 0;
};

class QUV_DEVICE_EXPORT World
{
public:
    static World& instance();

    // Unplugs every instrument at once, drops rules, trace and autopilots,
    // empties the USB bus and puts display, room and printer back to their defaults.
    virtual void reset() = 0;
    // Applies settings of the simulator file format (see README).
    virtual bool applySettings(const QJsonObject& settings, QString* error = nullptr) = 0;

    // Every instrument latency is multiplied by this (0 = as fast as possible).
    virtual void setTimeScale(double scale) = 0;
    virtual double timeScale() const = 0;
    // Seeds the noise of the instruments plugged later and starts that of the
    // plugged ones again from it.
    virtual void setSeed(quint32 seed) = 0;
    virtual void setCommandTimeout(int milliseconds) = 0;

    // Models: "Lumo3", "Lumo", "Vexa", "VexaGen2", "Gantrel", "Gantrel2",
    // "Ostrel", "OstrelXL", "Ostrel2", "Ostrel2XL", "Nubo".
    virtual QStringList models() const = 0;
    virtual Instrument* plug(const QString& model, const QString& serialNumber = QString(),
                             const QVariantMap& options = QVariantMap()) = 0;
    // Plugs an unplugged instrument in again.
    virtual bool replug(Instrument* instrument) = 0;
    // pendingResponse: "none" (pending commands stay unanswered) or "code1"
    // (each is answered with error 1 first).
    virtual bool unplug(Instrument* instrument, const QString& pendingResponse = QStringLiteral("none")) = 0;
    virtual QList<Instrument*> instruments() const = 0;
    // "Vexa", "VexaGen2#1000001", "Lumo3#*": device name or model, optional serial.
    virtual Instrument* instrument(const QString& selector) const = 0;
    // What the program's window asks of an instrument's operator (selected as
    // above), as a person reads it from the screen: the chart page to feed or
    // read and the row and column on it, each from 0 and -1 where it names
    // none; a page of -1 asks for nothing. Each call is a request of its own,
    // also for the page asked before. The operators on autopilot follow the
    // last request once one came. False when no such instrument is plugged.
    virtual bool askOperator(const QString& selector, int page, int row = -1, int column = -1) = 0;

    virtual VirtualDisplay* display(int screenIndex = 0) = 0;
    virtual Ambient* ambient() = 0;
    virtual VirtualPrinter* printer() = 0;
    virtual UsbBus* usb() = 0;

    // Monitors: an entry of the settings file's "monitors" list ("model",
    // "maker", "serial", "screen", "firmware", "topology", "options").
    virtual Monitor* plugMonitor(const QJsonObject& entry, QString* error = nullptr) = 0;
    virtual bool removeMonitor(Monitor* monitor) = 0;
    virtual QList<Monitor*> monitors() const = 0;
    virtual Monitor* monitor(const QString& serialNumber) const = 0;
    // The plugged third-party monitor with this EDID (how a DDC layer opens it).
    virtual DdcMonitor* ddcMonitor(const QByteArray& edid) const = 0;

    // Fault rules (see README); returns the rule's id, or -1 with an error text.
    virtual int addRule(const QJsonObject& rule, QString* error = nullptr) = 0;
    virtual void clearRules() = 0;

    // Everything that happened: commands, responses, device changes, screen samples.
    virtual QVector<QJsonObject> trace() const = 0;
    virtual void clearTrace() = 0;

    // Runs the Qt event loop until nothing is scheduled or queued, or the time is up.
    virtual bool waitUntilIdle(int timeoutMs = 5000) = 0;

protected:
    virtual ~World();
};

}
