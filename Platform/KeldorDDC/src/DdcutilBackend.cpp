// Monitors on the I2C buses of the graphics outputs, through libddcutil.

#include "DdcBackend.h"

#include <ddcutil_c_api.h>
#include <ddcutil_status_codes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace keldor {

namespace ddcutillayer {

// Time a monitor's scaler takes to show a new control value.
constexpr int SettleMs = 300;

// Call this right after the failing call: the detail it adds belongs to the thread's latest
// libddcutil error. The detail is a copy that must be freed here.
QString statusText(DDCA_Status status, const QString& what)
{
    QString text = QStringLiteral("%1 failed: %2 (%3)").arg(what, QString::fromLatin1(ddca_rc_name(status))).arg(status);
    if (DDCA_Error_Detail* detail = ddca_get_error_detail()) {
        if (detail->detail)
            text += QStringLiteral(": ") + QString::fromLocal8Bit(detail->detail);
        ddca_free_error_detail(detail);
    }
    return text;
}

QString field(const char* chars, int size)
{
    // The length is bounded by the array, so a text that fills it without a terminating zero is
    // not read past its end; padding blanks are cut off.
    return QString::fromLatin1(chars, int(strnlen(chars, size_t(size)))).trimmed();
}

// Owns the open display handle from construction on and closes it on destruction.
class DdcutilConnection : public IDdcConnection
{
public:
    explicit DdcutilConnection(DDCA_Display_Handle handle) : m_handle(handle) {}
    ~DdcutilConnection() override { ddca_close_display(m_handle); }

    DdcStatus features(QSet<int>* codes, QString* error) override
    {
        char* text = nullptr;
        DDCA_Status status = ddca_get_capabilities_string(m_handle, &text);
        if (status != 0) {
            *error = statusText(status, QStringLiteral("ddca_get_capabilities_string"));
            return DdcStatus::Error;
        }
        DDCA_Capabilities* parsed = nullptr;
        status = ddca_parse_capabilities_string(text, &parsed);
        // The string belongs to the caller and is not needed after parsing; freeing it before the
        // status check covers both outcomes.
        free(text);
        if (status != 0) {
            *error = statusText(status, QStringLiteral("ddca_parse_capabilities_string"));
            return DdcStatus::Error;
        }
        const DDCA_Feature_List list = ddca_feature_list_from_capabilities(parsed);
        codes->clear();
        // Only these six codes are looked up, so a code absent from the result is either not
        // listed by the monitor or not among the six.
        for (int code : {0x10, 0x12, 0x14, 0x16, 0x18, 0x1A})
            if (ddca_feature_list_contains(list, uint8_t(code)))
                codes->insert(code);
        ddca_free_parsed_capabilities(parsed);
        return DdcStatus::Ok;
    }

    DdcStatus read(quint8 code, int* current, int* maximum, QString* error) override
    {
        DDCA_Non_Table_Vcp_Value value;
        std::memset(&value, 0, sizeof value);
        const DDCA_Status status = ddca_get_non_table_vcp_value(m_handle, code, &value);
        if (status != 0) {
            *error = statusText(status, QStringLiteral("ddca_get_non_table_vcp_value(0x%1)").arg(code, 2, 16, QLatin1Char('0')));
            // A control the monitor lacks is kept apart from a failed request, so the caller can
            // treat the first as an answer and the second as an error.
            return status == DDCRC_REPORTED_UNSUPPORTED || status == DDCRC_DETERMINED_UNSUPPORTED ? DdcStatus::Unsupported
                                                                                                 : DdcStatus::Error;
        }
        // The value arrives as two bytes: high 0x01 and low 0x2C make 300. Either output pointer
        // may be null when the caller needs only the other.
        if (current)
            *current = value.sh << 8 | value.sl;
        if (maximum)
            *maximum = value.mh << 8 | value.ml;
        return DdcStatus::Ok;
    }

    DdcStatus write(quint8 code, int value, QString* error) override
    {
        // The value is split into its high and low byte, 300 into 0x01 and 0x2C; bits above the
        // lower 16 are lost. Any failure is reported as Error, even for a control the monitor
        // lacks, unlike in read.
        const DDCA_Status status = ddca_set_non_table_vcp_value(m_handle, code, uint8_t(value >> 8), uint8_t(value & 0xFF));
        if (status != 0) {
            *error = statusText(status, QStringLiteral("ddca_set_non_table_vcp_value(0x%1)").arg(code, 2, 16, QLatin1Char('0')));
            return DdcStatus::Error;
        }
        return DdcStatus::Ok;
    }

    // This class does not wait after a write; the caller has to let this time pass before it
    // relies on the new value being visible.
    int settleMs() const override { return SettleMs; }

private:
    DDCA_Display_Handle m_handle;
};

class DdcutilBackend : public IDdcBackend
{
public:
    QString name() const override { return QStringLiteral("ddcutil"); }

    bool start(QString* error) override
    {
        // This covers the starting thread only; another thread needs its own prepareThread call
        // before it uses the layer.
        prepareThread();
        if (!ddca_ddcutil_version_string()) {
            *error = QStringLiteral("libddcutil gives no version");
            return false;
        }
        const DDCA_Status status = ddca_set_max_tries(DDCA_WRITE_READ_TRIES, 5);
        if (status != 0) {
            *error = statusText(status, QStringLiteral("ddca_set_max_tries"));
            return false;
        }
        return true;
    }

    // libddcutil keeps these per thread.
    void prepareThread() override
    {
        // With verification off, a successful write means the request was sent without error, not
        // that the value was read back. Normal output is suppressed and error output goes to
        // stderr.
        ddca_enable_verify(false);
        ddca_set_sleep_multiplier(1.0);
        ddca_set_fout(nullptr);
        ddca_set_ferr(stderr);
    }

    // The results tell three cases apart: a connection; null with found set, when the monitor is
    // there but would not open; null without found, when no display matched or the listing failed.
    // Only failures write to error, so it stays as passed in when nothing matched.
    std::unique_ptr<IDdcConnection> open(const DisplayAtPoint& place, DdcMonitorInfo* info, QString* error,
                                         bool* found) override
    {
        *found = false;
        DDCA_Display_Info_List* list = nullptr;
        const DDCA_Status status = ddca_get_display_info_list2(false, &list);
        if (status != 0) {
            *error = statusText(status, QStringLiteral("ddca_get_display_info_list2"));
            return nullptr;
        }
        std::unique_ptr<IDdcConnection> connection;
        for (int i = 0; list && i < list->ct && !*found; ++i) {
            const DDCA_Display_Info& display = list->info[i];
            // The size test comes first so that memcmp cannot read past a short EDID; a place
            // without an EDID matches no display. Only the 128-byte base block is compared, so
            // extension blocks in the place's EDID do no harm. The first match ends the loop.
            if (place.edid.size() < 128
                || std::memcmp(display.edid_bytes, place.edid.constData(), sizeof display.edid_bytes) != 0)
                continue;
            *found = true;
            info->maker = field(display.mfg_id, sizeof display.mfg_id);
            info->model = field(display.model_name, sizeof display.model_name);
            info->serial = field(display.sn, sizeof display.sn);
            // Only a display on an I2C bus has such a device path; for others the field is empty.
            info->device = display.path.io_mode == DDCA_IO_I2C ? QStringLiteral("/dev/i2c-%1").arg(display.path.path.i2c_busno)
                                                               : QString();
            DDCA_Display_Handle handle = nullptr;
            const DDCA_Status opened = ddca_open_display2(display.dref, false, &handle);
            if (opened != 0)
                *error = statusText(opened, QStringLiteral("ddca_open_display2"));
            else
                connection = std::make_unique<DdcutilConnection>(handle);
        }
        // The list must last until here, because the display reference used for opening comes from
        // it; the texts in info are copies.
        ddca_free_display_info_list(list);
        return connection;
    }
};

}

std::unique_ptr<IDdcBackend> makeDdcutilBackend()
{
    return std::make_unique<ddcutillayer::DdcutilBackend>();
}

}
