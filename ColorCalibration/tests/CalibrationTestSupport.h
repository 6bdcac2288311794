#pragma once

// What the calibration library's tests share: a message observer that
// keeps every line, a connection that records what a controller sends and
// answers reads from a script, and a controller with the base behaviour only.

#include "CalibrationClock.h"
#include "DisplayConnection.h"
#include "DisplayController.h"
#include "FileObserver.h"
#include "IMessageObserver.h"
#include "LogLines.h"
#include "Logger.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace CalibrationTest {

// "6E 51 84 ..." of bytes.
inline QString hexText(const std::vector<unsigned char>& bytes)
{
    QStringList parts;
    // Two digits with a zero fill keep every byte the same width, so 5 becomes "05" and texts can
    // be compared directly.
    for (unsigned char byte : bytes)
        parts << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

// Reverses hexText: "6E 51" gives {0x6E, 0x51}. A part that is not hexadecimal becomes 0 instead
// of an error, and a value above FF keeps its low byte.
inline std::vector<unsigned char> bytesOf(const QString& text)
{
    std::vector<unsigned char> bytes;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        bytes.push_back((unsigned char)part.toUInt(nullptr, 16));
    return bytes;
}

// Keeps the general lines and status codes of the library's logger while it lives.
class LogRecorder : public LogLines
{
public:
    // The logger is handed a plain pointer to this object, so the destructor has to detach it
    // before the object is gone.
    LogRecorder() { Logger::getInstance()->attach(this); }
    ~LogRecorder() override { Logger::getInstance()->detach(this); }
};

// Category lines of the logger (what a FileObserver would write), by category.
class CategoryRecorder : public FileObserver
{
public:
    CategoryRecorder() { Logger::getInstance()->attach(this); }
    ~CategoryRecorder() override { Logger::getInstance()->detach(this); }
    // The first line of a category creates its list. Overriding one update hides the base class's
    // other overloads, which the using declaration below brings back.
    void update(int logPhase, const std::string& text) override { lines[logPhase] << QString::fromStdString(text); }
    using FileObserver::update;

    QMap<int, QStringList> lines;
};

// A connection that records every transfer and answers reads from a queue.
class ScriptedConnection : public DisplayConnection
{
public:
    struct Transfer {
        bool write = true;
        std::vector<unsigned char> bytes; // written bytes, or the reply given
        QString name;
        int delay = -1; // the delay of writeLiteralWithDelay, -1 for writeLiteral
        unsigned char address = 0;
        // The number of bytes a read asked for; writes leave it at 0.
        size_t size = 0;
    };

    bool open(unsigned short index, unsigned short& openedIndex) override
    {
        // Noted before the check, so refused attempts are listed too. The caller's openedIndex
        // changes on success alone.
        opens << index;
        if (!openable || !openable(index))
            return false;
        openedIndex = index;
        m_open = true;
        return true;
    }
    bool isOpen() override { return m_open; }
    bool close() override
    {
        // Counts each call, while the result tells whether there was anything to close: a second
        // close in a row returns false.
        ++closes;
        const bool was = m_open;
        m_open = false;
        return was;
    }
    bool read(unsigned char address, std::vector<unsigned char>& data, const QString& description, bool) override
    {
        Transfer transfer;
        transfer.write = false;
        transfer.address = address;
        transfer.size = data.size();
        transfer.name = description;
        // A failing read is still recorded, with its size but no bytes. A failure forced by
        // failReads leaves the queued replies for later reads.
        if (failReads || replies.empty()) {
            transfers.push_back(transfer);
            return false;
        }
        std::vector<unsigned char> reply = replies.front();
        replies.pop_front();
        // The caller's buffer sets the length: a 2-byte reply to a 4-byte read gives those two
        // bytes and two zeros, and surplus reply bytes are lost.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = i < reply.size() ? reply[i] : 0;
        transfer.bytes = data;
        transfers.push_back(transfer);
        return true;
    }
    bool writeLiteral(const std::vector<unsigned char>& bytes, const QString& description, bool) override
    {
        return record(bytes, description, -1);
    }
    bool writeLiteralWithDelay(const std::vector<unsigned char>& bytes, const QString& description, int delay,
                               bool) override
    {
        return record(bytes, description, delay);
    }
    QString libraryPath() override { return QString(); }
    bool initLib(const std::wstring&) override { return true; }
    bool loaded() override { return true; }
    void settle(unsigned int milliseconds) override { settles << int(milliseconds); }

    // The written frames as "6E 51 ..." texts.
    QStringList writes() const
    {
        QStringList list;
        for (const Transfer& transfer : transfers)
            if (transfer.write)
                list << hexText(transfer.bytes);
        return list;
    }
    QList<size_t> readSizes() const
    {
        QList<size_t> list;
        for (const Transfer& transfer : transfers)
            if (!transfer.write)
                list << transfer.size;
        return list;
    }
    int writeCount() const { return writes().size(); }
    // Begins a new recording phase, so acceptWrite counts from 1 again. Queued replies, opens,
    // closes and the open state are kept.
    void clear()
    {
        transfers.clear();
        settles.clear();
        writeNumber = 0;
    }
    void reply(const std::vector<unsigned char>& bytes) { replies.push_back(bytes); }

    std::vector<Transfer> transfers;
    std::deque<std::vector<unsigned char>> replies;
    QList<int> settles;
    QList<unsigned short> opens;
    int closes = 0;
    bool failReads = false;
    // Decides per write (counted from 1) whether it goes through.
    std::function<bool(int, const std::vector<unsigned char>&)> acceptWrite;
    // Setting this to an empty function refuses every open, whereas an empty acceptWrite lets
    // every write through.
    std::function<bool(unsigned short)> openable = [](unsigned short) { return true; };
    int writeNumber = 0;

private:
    bool record(const std::vector<unsigned char>& bytes, const QString& description, int delay)
    {
        Transfer transfer;
        transfer.bytes = bytes;
        transfer.name = description;
        transfer.delay = delay;
        // Stored before acceptWrite is asked, so a refused write also shows up in writes().
        transfers.push_back(transfer);
        ++writeNumber;
        return !acceptWrite || acceptWrite(writeNumber, bytes);
    }

    bool m_open = false;
};

// A controller with nothing but the base class's behaviour.
class BaseController : public DisplayController
{
public:
    bool open(const QString&) override { return false; }
    bool open(int) override { return false; }
    bool sendDisableControls() override { return true; }
    bool sendEnableControls() override { ++enables; return true; }
    bool getSerialNumber(QString& serial) override
    {
        // Appends to the caller's text instead of replacing it. A null serialNumber means failure;
        // an empty but non-null one counts as success.
        serial += serialNumber;
        return !serialNumber.isNull();
    }
    bool sendInitializeColorState() override { return true; }
    bool sendApplyColorState() override { return true; }
    bool sendCloseColorState() override { return true; }
    bool isReadyToReceive() override { return true; }
    bool isReadyToTransmit(unsigned long&) override { return false; }
    bool sendColorMatrix(const std::vector<double>&, const std::vector<double>&, const std::vector<double>&) override
    {
        return true;
    }
    bool encodeMatrix(double, unsigned short&) override { return true; }
    bool finishCalibration(IMeasureObserver*, unsigned int&) override { return true; }
    bool sendCurrentPreset() override
    {
        sentPresets << int(currentPreset());
        return true;
    }
    bool sendBrightness(unsigned short value) override
    {
        // The value is listed even when sendResult makes the send fail.
        sentBrightness << value;
        return sendResult;
    }
    bool receiveBrightness(unsigned short& value) override { return readNext(value); }
    bool sendContrast(unsigned short value) override
    {
        sentContrast << value;
        return sendResult;
    }
    bool receiveContrast(unsigned short& value) override { return readNext(value); }
    int serialNumberLength() override { return 12; }

    QString serialNumber;
    QList<int> sentPresets;
    QList<unsigned short> sentBrightness;
    QList<unsigned short> sentContrast;
    // Brightness and contrast reads share this queue, so entries must be in the order the code
    // under test reads them.
    std::deque<int> readBacks; // -1: the read fails
    bool sendResult = true;
    int enables = 0;

private:
    // An entry is used up even when it stands for a failure: with {-1, 50} the first read fails
    // and leaves value alone, the second gives 50. An empty queue fails as well.
    bool readNext(unsigned short& value)
    {
        if (readBacks.empty())
            return false;
        const int next = readBacks.front();
        readBacks.pop_front();
        if (next < 0)
            return false;
        value = (unsigned short)next;
        return true;
    }
};

}
