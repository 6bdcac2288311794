// The scaler's side of the DDC/CI frames: the frame rule, the commands, the
// replies and the upload buffers.

#include "ScalerImages.h"
#include "SimEditionMonitor.h"
#include "SimWorld.h"

#include <QJsonObject>

namespace quvsim {

namespace scalercmd {

// Neither address is in the data handed to i2cWrite, yet both count in the checksum, so they are
// put back there.
constexpr quint8 DisplayAddress = 0x6E;
constexpr quint8 HostAddress = 0x51;
constexpr int ChunkHeader = 6; // F0 op channel n offL offH
constexpr int UniformityBlockBytes = 100;

QString hexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A read past the end gives 0, which lets the command code look at bytes before it has checked the
// size. Where a missing byte must not pass for a zero, the size needs its own test.
quint8 byteAt(const QByteArray& bytes, int index)
{
    return index < bytes.size() ? quint8(bytes.at(index)) : 0;
}

// Frames of the other controller families: recognised, logged, no effect.
bool isOtherFamily(const QByteArray& c)
{
    const quint8 a = byteAt(c, 0);
    const quint8 b = byteAt(c, 1);
    // Here the size decides: F1 79 with one more byte belongs to the other family, while any other
    // length falls through to getUniformity.
    if (a == 0xF1 && (b == 0x79 || b == 0x7A || b == 0x7B))
        return c.size() == 3;
    if (a == 0xF1)
        return b == 0x60 || b == 0x66 || b == 0x20 || b == 0x34 || b == 0x30 || b == 0x72 || b == 0x73 || b == 0x10
               || b == 0x12 || b == 0x55 || b == 0x56;
    if (a == 0xF0)
        return b == 0x10 || b == 0x12 || b == 0x36 || b == 0x35 || b == 0x02 || b == 0x18 || b == 0x44
               || (b == 0x79 && c.size() == 2);
    return a == 0x03 && b == 0xF0;
}

}

using namespace scalercmd;

// The name is the key for both the fault rules and execute(), so renaming one means changing all
// three. An empty name means unknown. Only some sizes are checked here; the handlers check others.
QString SimEditionMonitor::commandName(const QByteArray& c) const
{
    const quint8 a = byteAt(c, 0);
    const quint8 b = byteAt(c, 1);
    const int n = c.size();
    // This must come first, since some of these frames share their first two bytes with commands
    // below: F0 79 alone would otherwise pass for setUniformity.
    if (isOtherFamily(c))
        return QStringLiteral("otherFamily");
    if (a == 0x03 && n == 4 && b == 0x10)
        return QStringLiteral("setBrightness");
    if (a == 0x03 && n == 4 && b == 0x12)
        return QStringLiteral("setContrast");
    if (a == 0x03 && n == 4 && b == 0x04)
        return QStringLiteral("factoryReset");
    if (a == 0x01 && n == 2 && (b == 0x10 || b == 0x12))
        return b == 0x10 ? QStringLiteral("getBrightness") : QStringLiteral("getContrast");
    if (a == 0xF0) {
        switch (b) {
        case 0x22: return n >= 3 ? QStringLiteral("setPreset") : QString();
        case 0x55: return QStringLiteral("disableControls");
        case 0x56: return QStringLiteral("enableControls");
        case 0x60: return n == 3 && byteAt(c, 2) == 0x00 ? QStringLiteral("openColorState")
                          : (n == 3 && byteAt(c, 2) == 0xFF ? QStringLiteral("applyColorState") : QString());
        case 0x66: return QStringLiteral("closeColorState");
        case 0x20: return QStringLiteral("setMatrix");
        case 0x34: return QStringLiteral("preLut");
        case 0x30: return QStringLiteral("postLut");
        case 0x40: return QStringLiteral("setTime");
        case 0x79:
        case 0x7A:
        case 0x7B: return QStringLiteral("setUniformity");
        case 0x70: return QStringLiteral("uniformityStart");
        case 0x71: return QStringLiteral("uniformityGrid");
        case 0x72: return QStringLiteral("uniformityData");
        case 0x73: return QStringLiteral("uniformitySave");
        default: return QString();
        }
    }
    if (a == 0xF1) {
        switch (b) {
        case 0x00: return QStringLiteral("firmwareVersion");
        case 0x50: return QStringLiteral("readyQuery");
        case 0x44: return QStringLiteral("serialNumber");
        case 0x40: return QStringLiteral("getTime");
        case 0x79:
        case 0x7A:
        case 0x7B: return QStringLiteral("getUniformity");
        case 0x80: return QStringLiteral("factoryScreen");
        default: return QString();
        }
    }
    return QString();
}

// Rules reach this monitor by the device name "Scaler", by its model name or by either with a
// serial number. Each call advances the counters of the matching rules, so ask once per event.
QVector<FaultAction> SimEditionMonitor::faults(const QString& command) const
{
    return m_world.rules().faultsFor(QStringLiteral("Scaler"), m_model.name, m_serial, command);
}

void SimEditionMonitor::protocolError(const QString& reason, const QByteArray& bytes)
{
    ++m_protocolErrors;
    note(QStringLiteral("protocolError"), {{QStringLiteral("reason"), reason}, {QStringLiteral("bytes"), hexText(bytes)}});
}

void SimEditionMonitor::startBusy(qint64 milliseconds, const QVector<FaultAction>& actions)
{
    // A fault's "busyMs" replaces the usual time; when several carry one, the last wins.
    for (const FaultAction& fault : actions) {
        if (fault.then.contains(QStringLiteral("busyMs")))
            milliseconds = fault.then.value(QStringLiteral("busyMs")).toVariant().toLongLong();
    }
    // Busy is only a point on the world's clock. Nothing clears it: the readyQuery reply compares
    // the clock with it.
    m_busyUntil = m_world.elapsedMs() + m_world.scaled(milliseconds);
}

// Checks a frame, names it, lets the fault rules strike and then executes it, all under the
// monitor's mutex; the helpers it calls here take that mutex for granted. False stands for a write
// not acknowledged (monitor off, or a "nak" fault). A malformed or refused frame is still
// acknowledged and shows only as a protocol error.
bool SimEditionMonitor::i2cWrite(const QByteArray& subAddress, const QByteArray& data)
{
    QMutexLocker locker(&m_mutex);
    if (!m_on) {
        note(QStringLiteral("scalerNak"), {{QStringLiteral("bytes"), hexText(data)}});
        return false;
    }
    // The frame as the host built it: display and host address, then the payload.
    const QByteArray frame = QByteArray(1, char(DisplayAddress)) + char(HostAddress) + data;
    // The first byte is 0x80 plus the payload's length. Setting brightness to 50 arrives as 84 03
    // 10 00 32 9A: four payload bytes, then the checksum. Empty data would give -128 here, but the
    // next test returns before the length is used.
    const int length = byteAt(data, 0) - 0x80;
    if (data.isEmpty() || byteAt(data, 0) < 0x80) {
        protocolError(QStringLiteral("length byte below 0x80"), frame);
        return true;
    }
    // The two extra bytes are the length byte and the checksum; bytes after the checksum are
    // ignored.
    if (data.size() < length + 2) {
        protocolError(QStringLiteral("length beyond the payload"), frame);
        return true;
    }
    // XOR over both addresses, the length byte and the payload. In the example 6E ^ 51 is 3F, and
    // the five bytes 84 03 10 00 32 bring it to 9A.
    quint8 checksum = DisplayAddress ^ HostAddress;
    for (int i = 0; i <= length; ++i)
        checksum ^= byteAt(data, i);
    if (checksum != byteAt(data, length + 1)) {
        protocolError(QStringLiteral("bad checksum"), frame);
        return true;
    }
    const QByteArray command = data.mid(1, length);
    const QString name = commandName(command);
    note(QStringLiteral("scalerFrame"), {{QStringLiteral("name"), name.isEmpty() ? QStringLiteral("unknown") : name},
                                         {QStringLiteral("subAddress"), hexText(subAddress)},
                                         {QStringLiteral("bytes"), hexText(frame)}});
    // Asked before the unknown-command test, so a rule that names no command strikes unknown
    // frames too, while a malformed frame never counts toward nth or every.
    const QVector<FaultAction> actions = faults(name);
    for (const FaultAction& fault : actions) {
        note(QStringLiteral("fault"), {{QStringLiteral("command"), name}, {QStringLiteral("then"), fault.then}});
        // Both faults keep the command from taking effect; they differ in what the host sees, a
        // failed write or one that seems to have worked. The first to match ends the loop, so
        // later faults aren't logged.
        if (fault.then.value(QStringLiteral("nak")).toBool())
            return false;
        if (fault.then.value(QStringLiteral("ignore")).toBool())
            return true;
    }
    if (name.isEmpty()) {
        protocolError(QStringLiteral("unknown command"), frame);
        return true;
    }
    if (!execute(name, command))
        protocolError(QStringLiteral("%1 refused").arg(name), frame);
    if (name == QLatin1String("applyColorState"))
        startBusy(300, actions);
    else if (name == QLatin1String("uniformitySave"))
        startBusy(800, actions);
    return true;
}

// Applies a well-formed command to the monitor's state; false means refused, which i2cWrite
// records as a protocol error. Commands for the colour state and the uniformity upload go on to
// their own handlers.
bool SimEditionMonitor::execute(const QString& name, const QByteArray& c)
{
    // High byte first, unlike the offsets and sizes of the uploads, which come low byte first.
    const int value = (byteAt(c, 2) << 8) | byteAt(c, 3);
    if (name == QLatin1String("otherFamily")) {
        note(QStringLiteral("otherFamily"), {{QStringLiteral("bytes"), hexText(c)}});
        return true;
    }
    if (name == QLatin1String("setBrightness") || name == QLatin1String("setContrast")) {
        if (value > 100)
            return false;
        Preset& active = preset(m_active);
        (name == QLatin1String("setBrightness") ? active.brightness : active.contrast) = value;
        stateChanged(name, {{QStringLiteral("value"), value}});
        return true;
    }
    if (name == QLatin1String("factoryReset")) {
        if (byteAt(c, 2) != 0x00 || byteAt(c, 3) != 0x01)
            return false;
        resetState();
        stateChanged(name);
        return true;
    }
    if (name == QLatin1String("setPreset")) {
        m_active = byteAt(c, 2);
        // Switching presets ends an open edit, so a half-made colour state can't be applied to the
        // preset switched to.
        m_edit = false;
        stateChanged(QStringLiteral("preset"), {{QStringLiteral("preset"), m_active}});
        return true;
    }
    if (name == QLatin1String("disableControls") || name == QLatin1String("enableControls")) {
        m_osdLocked = name == QLatin1String("disableControls");
        stateChanged(m_osdLocked ? QStringLiteral("osdLocked") : QStringLiteral("osdUnlocked"));
        return true;
    }
    if (name.startsWith(QLatin1String("get")) || name == QLatin1String("firmwareVersion") || name == QLatin1String("readyQuery")
        || name == QLatin1String("serialNumber")) {
        // A query only leaves its name and bytes here; i2cRead builds the answer, which thus shows
        // the state at the time of the read. There is one slot, so a second query replaces an
        // unread one.
        m_pending = {name, c};
        return true;
    }
    if (name == QLatin1String("setTime")) {
        if (c.size() != 8)
            return false;
        // Eight bytes: F0 40, the preset, then five time bytes kept as they came, for getTime to
        // return.
        preset(byteAt(c, 2)).time = c.mid(3, 5);
        stateChanged(QStringLiteral("time"), {{QStringLiteral("preset"), byteAt(c, 2)}});
        return true;
    }
    if (name == QLatin1String("factoryScreen")) {
        ++m_factoryScreens;
        stateChanged(QStringLiteral("factoryScreen"));
        return true;
    }
    if (name.startsWith(QLatin1String("uniformity")) || name == QLatin1String("setUniformity"))
        return uniformityCommand(name, c);
    return colorCommand(name, c);
}

// Open, upload, then apply: the uploads change only m_working, and the active preset sees them
// when apply copies the whole of it. Close drops the edit without touching the preset.
bool SimEditionMonitor::colorCommand(const QString& name, const QByteArray& c)
{
    if (name == QLatin1String("openColorState")) {
        m_edit = true;
        // Each edit starts from identity, not from what the preset holds, so a stage the host
        // doesn't upload is applied as identity.
        m_working = ScalerPipeline::identity();
        stateChanged(QStringLiteral("open"));
        return true;
    }
    if (name == QLatin1String("closeColorState")) {
        m_edit = false;
        stateChanged(QStringLiteral("close"));
        return true;
    }
    if (!m_edit)
        return false; // apply and uploads need an open colour state
    if (name == QLatin1String("applyColorState")) {
        preset(m_active).committed = m_working;
        m_edit = false;
        stateChanged(QStringLiteral("commit"), {{QStringLiteral("preset"), m_active}});
        return true;
    }
    if (name == QLatin1String("setMatrix")) {
        QString error;
        std::array<double, 9> matrix{};
        // 21 bytes are F0 20 12 and nine two-byte coefficients. Decoding into a local matrix
        // leaves the working one alone on failure.
        if (c.size() != 21 || byteAt(c, 2) != 0x12 || !ScalerImages::decodeMatrix(c.mid(3), &matrix, &error))
            return false;
        m_working.matrix = matrix;
        stateChanged(QStringLiteral("matrix"));
        return true;
    }
    return uploadChunk(c);
}

// Gathers an image chunk by chunk and decodes it when a chunk reaches its end, so that chunk must
// be sent last. F0 30 11 20 40 01 begins a chunk of 32 bytes for post channel 1 at offset 0x0140,
// or 320.
bool SimEditionMonitor::uploadChunk(const QByteArray& c)
{
    const bool pre = byteAt(c, 1) == 0x34;
    const int channel = byteAt(c, 2) - 0x10;
    const int count = byteAt(c, 3);
    const int offset = byteAt(c, 4) | (byteAt(c, 5) << 8);
    // The pre image has one channel, 0x10; the post images have three, 0x10 to 0x12. The count
    // must match the bytes really there, which keeps the replace below from changing the buffer's
    // length.
    if (c.size() != ChunkHeader + count || channel < 0 || channel > (pre ? 0 : 2))
        return false;
    const int size = pre ? ScalerImages::PreImageBytes : ScalerImages::PostImageBytes;
    if (offset + count > size)
        return false;
    QByteArray& buffer = pre ? m_preImage : m_postImages[size_t(channel)];
    // Zeros are filled in only when the buffer lacks the right size. After that it persists, and
    // bytes a new upload skips keep their earlier values.
    if (buffer.size() != size)
        buffer = QByteArray(size, 0);
    buffer.replace(offset, count, c.mid(ChunkHeader));
    // An image takes effect only when a chunk ends at its end.
    if (offset + count != size)
        return true;
    QString error;
    bool decoded = false;
    if (pre) {
        decoded = ScalerImages::decodePreLut(buffer, &m_working.pre, &error);
    } else {
        std::array<double, PostLutKnots> post{};
        decoded = ScalerImages::decodePostLut(buffer, &post, &error);
        if (decoded)
            m_working.post[size_t(channel)] = post;
    }
    // The decoder's own reason is logged here; returning true keeps i2cWrite from adding a second
    // error for the same frame.
    if (!decoded) {
        protocolError(error, c);
        return true;
    }
    // XOR of the whole image last decoded; the readyQuery reply carries it, so the host can
    // compare it with what it sent.
    m_gammaXor = 0;
    for (char byte : buffer)
        m_gammaXor ^= quint8(byte);
    stateChanged(pre ? QStringLiteral("preLut") : QStringLiteral("postLut"), {{QStringLiteral("channel"), channel}});
    return true;
}

// An upload needs the start, the grid size, numbered data blocks and a save. The on/off switch is
// separate and works on any of three presets, while a save goes to the active one.
bool SimEditionMonitor::uniformityCommand(const QString& name, const QByteArray& c)
{
    if (name == QLatin1String("setUniformity")) {
        if (c.size() != 3 || byteAt(c, 2) > 1)
            return false;
        // The opcodes 0x79 to 0x7B stand for presets 1 to 3.
        preset(byteAt(c, 1) - 0x78).uniformityOn = byteAt(c, 2) == 1;
        stateChanged(QStringLiteral("uniformity"), {{QStringLiteral("preset"), byteAt(c, 1) - 0x78}, {QStringLiteral("on"), byteAt(c, 2) == 1}});
        return true;
    }
    // The grid size may come before or after the start: the library's facade
    // sends it with the measurements, before it starts the upload.
    if (name == QLatin1String("uniformityStart") || name == QLatin1String("uniformityGrid")) {
        if (name == QLatin1String("uniformityGrid")) {
            const int columns = byteAt(c, 4) | (byteAt(c, 5) << 8);
            const int rows = byteAt(c, 6) | (byteAt(c, 7) << 8);
            if (c.size() != 9 || rows != m_model.gridRows || columns != m_model.gridColumns)
                return false;
            m_bufferRows = rows;
            m_bufferColumns = columns;
        } else {
            m_uniformityOpen = true;
        }
        // Either command empties the buffer and restarts the block count, so both must come before
        // the first block. The start leaves the grid size alone, which is why the grid may precede
        // it.
        m_uniformityData.clear();
        m_nextBlock = 0;
        return true;
    }
    if (!m_uniformityOpen)
        return false;
    const int needed = ScalerImages::uniformityBytes(m_bufferRows, m_bufferColumns);
    if (name == QLatin1String("uniformityData")) {
        // The block number is one byte, so block 256 arrives as 0. The space check counts 100
        // bytes for each block before: a 5 by 5 grid needs 130 bytes, sent as 100 and 30.
        const int count = byteAt(c, 2) | (byteAt(c, 3) << 8);
        const int block = byteAt(c, 4);
        if (m_bufferRows == 0 || c.size() != 5 + count || block != (m_nextBlock & 0xFF)
            || m_nextBlock * UniformityBlockBytes + count > needed)
            return false;
        m_uniformityData.append(c.mid(5));
        ++m_nextBlock;
        return true;
    }
    // Save: the buffer into the active preset's table.
    UniformityTable table;
    QString error;
    // Too little data refuses the save but leaves the upload open, so the missing blocks can still
    // follow.
    if (m_bufferRows == 0 || !ScalerImages::decodeUniformity(m_uniformityData, m_bufferRows, m_bufferColumns, &table.factors, &error))
        return false;
    table.rows = m_bufferRows;
    table.columns = m_bufferColumns;
    preset(m_active).uniformity = table;
    m_uniformityOpen = false;
    // Forgetting the size makes the next upload send its grid again.
    m_bufferRows = m_bufferColumns = 0;
    stateChanged(QStringLiteral("save"), {{QStringLiteral("preset"), m_active}});
    return true;
}

// Builds the answer to the stored query: 6E, 0x80 plus the payload's length, the payload and the
// checksum. Presets are looked up without creating them; one never set reads as zeros.
QByteArray SimEditionMonitor::replyBytes(const Pending& pending) const
{
    const QByteArray& c = pending.bytes;
    QByteArray r;
    if (pending.name == QLatin1String("getBrightness") || pending.name == QLatin1String("getContrast")) {
        auto it = m_presets.constFind(m_active);
        const int value = it == m_presets.constEnd() ? 0 : (byteAt(c, 1) == 0x10 ? it->brightness : it->contrast);
        // For brightness 50 the reply is 6E 88 02 00 10 00 00 64 00 32 F2: the command's code goes
        // into byte 4, 64 is the maximum of 100, and the value follows, high byte first.
        r = QByteArray::fromHex("6E88020000000064");
        r[4] = c.at(1);
        r.append(char(value >> 8)).append(char(value & 0xFF));
    } else if (pending.name == QLatin1String("firmwareVersion")) {
        r = QByteArray::fromHex("6E89F10000000000");
        r.append(char(m_major)).append(char(m_minor)).append(char(0));
    } else if (pending.name == QLatin1String("readyQuery")) {
        // The busy flag and the two ready flags are always opposite, all taken from one reading of
        // the clock.
        const bool busy = m_world.elapsedMs() < m_busyUntil;
        r = QByteArray::fromHex("6E89F150");
        r.append(char(busy ? 1 : 0)).append(char(m_gammaXor)).append(char(0)).append(char(busy ? 0 : 1));
        r.append(char(0)).append(char(busy ? 0 : 1)).append(char(0));
    } else if (pending.name == QLatin1String("serialNumber")) {
        // The length byte promises 12 characters, so a shorter serial number is padded with blanks
        // and a longer one cut.
        r = QByteArray::fromHex("6E8FF14400") + m_serial.toLatin1().leftJustified(12, ' ', true);
    } else if (pending.name == QLatin1String("getUniformity")) {
        auto it = m_presets.constFind(byteAt(c, 1) - 0x78);
        const char on = it != m_presets.constEnd() && it->uniformityOn ? 1 : 0;
        r = QByteArray::fromHex("6E88F1");
        r.append(c.at(1)).append(on).append(QByteArray(4, 0)).append(on);
    } else if (pending.name == QLatin1String("getTime")) {
        auto it = m_presets.constFind(byteAt(c, 2));
        const QByteArray time = it != m_presets.constEnd() && it->time.size() == 5 ? it->time : QByteArray(5, 0);
        r = QByteArray::fromHex("6E8AF140");
        r.append(c.at(2)).append(char(0)).append(time).append(char(0));
    } else {
        // The empty reply, sent when no query is waiting. Its checksum is already in it (50 ^ 6E ^
        // 80 is BE), hence the early return.
        return QByteArray::fromHex("6E80BE");
    }
    quint8 checksum = 0x50;
    for (char byte : r)
        checksum ^= quint8(byte);
    return r.append(char(checksum));
}

bool SimEditionMonitor::i2cRead(const QByteArray& subAddress, int count, QByteArray* answer)
{
    QMutexLocker locker(&m_mutex);
    if (!m_on)
        return false;
    // Reading uses the query up: a second read without a new query gets the empty reply.
    const Pending pending = m_pending;
    m_pending = Pending();
    QByteArray reply = replyBytes(pending);
    const QString name = pending.name.isEmpty() ? QStringLiteral("null") : pending.name;
    // Rules strike replies under the command's name plus "Reply", such as "getBrightnessReply" or
    // "nullReply", counted apart from the write. The checksum is already in place, so a changed
    // byte makes it fail at the host.
    for (const FaultAction& fault : faults(name + QStringLiteral("Reply"))) {
        note(QStringLiteral("fault"), {{QStringLiteral("command"), name + QStringLiteral("Reply")}, {QStringLiteral("then"), fault.then}});
        const QJsonObject corrupt = fault.then.value(QStringLiteral("corrupt")).toObject();
        const int index = corrupt.value(QStringLiteral("byte")).toInt(-1);
        if (index >= 0 && index < reply.size())
            reply[index] = char(corrupt.value(QStringLiteral("value")).toInt());
        if (fault.then.contains(QStringLiteral("short")))
            reply = reply.left(fault.then.value(QStringLiteral("short")).toInt());
    }
    // The count asked for is only logged; the reply is neither cut nor padded to it.
    note(QStringLiteral("scalerReply"), {{QStringLiteral("name"), name}, {QStringLiteral("subAddress"), hexText(subAddress)},
                                         {QStringLiteral("count"), count}, {QStringLiteral("bytes"), hexText(reply)}});
    *answer = reply;
    return true;
}

}
