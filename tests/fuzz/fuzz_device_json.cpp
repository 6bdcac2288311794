// The device simulator's settings file (device.json): the text is parsed as
// the framework reads the file and handed to the simulated world as at the
// framework's start (the world's checks of type and range, then display,
// room, printer, rules, monitors and instruments). The world is put back to
// its defaults before each input.
#include "QuorvaneDevice/QuorvaneDevice.h"
#include "QuorvaneDevice/Simulator.h"

#include "FuzzApplication.h"

#include <QJsonDocument>
#include <QJsonObject>

// Qt's libraries keep no frame pointers: only a full unwind of each
// allocation reaches the Qt call a library leak comes from, which the leak
// suppressions name (QJsonDocument::fromJson, tests/sanitizers/lsan.supp).
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PalimorFuzz::prepareProcess("fuzz_device_json");
    // The framework starts with a file of its own: no instruments, no waiting.
    const QString settings = PalimorFuzz::scratch(QStringLiteral("start.json"));
    const QByteArray start = R"({"devices": [], "timeScale": 0})";
    PalimorFuzz::writeInput(settings, reinterpret_cast<const std::uint8_t*>(start.constData()), size_t(start.size()));
    qputenv("QUV_DEVICE_CONFIG", QFile::encodeName(settings));
    if (!QuvDeviceCenterGetDistributedCenter())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    quvsim::World& world = quvsim::World::instance();
    world.reset();
    world.setTimeScale(0);
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return 0;
    QString message;
    world.applySettings(document.object(), &message);
    world.waitUntilIdle(200);
    return 0;
}
