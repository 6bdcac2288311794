/*
 * Covers the life cycle of the engine facade and its small shared parts: making the single object,
 * turning engine status and colour-space codes into text, and keeping the switch for profile error
 * dialogs. The name lookups are static and need no object, because colorSpaceName fills its table
 * itself when it is still empty. The object owns a device matrix selector and the print-preview
 * handles, and its destructor gives them back together with the temporary profile file.
 */
#include "QuartzelSDKWrapper.h"

#include "EditionFacts.h"
#include "DeviceMatrixSelector.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTimer>

namespace {

const int profileErrorDialogsPauseMs = 2000;
// Must stay a key of the colour-space table, because colorSpaceName takes its fallback text from
// that entry.
const int unknownColorSpace = 29;

// The engine's status names by code; 14 has none.
const char* const statusNames[] = {
    "KZR_SUCCESS", "KZR_FAILURE", "KZR_INVALID_PROFILE_HANDLE", "KZR_ERROR_OPEN_PROFILE", "KZR_ERROR_GET_BLACKGEN",
    "KZR_ERROR_GET_INK_LIMIT", "KZR_ERROR_GET_COLORANT_DATA", "KZR_ERROR_GET_MEASURED_DATA",
    "KZR_ERROR_MARSHALLING_DATA", "KZR_ERROR_EXTRA_COLOR", "KZR_ERROR_INITIALIZING_STRING", "KZR_WHITEPOINT_ERROR",
    "KZR_CXF_MARSHAL_ERROR", "KZR_INVALID_TARGET_TYPE", nullptr, "KZR_WRONG_ILLUMINANT",
    "KZR_SPECTRAL_PARAMS_MISMATCH", "KZR_NUM_COORDS_MISMATCH", "KZR_COLOR_COORDS_MISMATCH",
    "KZR_COLORSPACE_NOTSUPPORTED", "KZR_WRONG_NUM_SPECTRALS", "KZR_INVALID_HANDLE", "KZR_INVALID_PREFERENCE",
    "KZR_MATH_ERROR", "KZR_SERIAL_ERROR", "KZR_COLOR_CALCULATION_ERROR", "KZR_MEM_ALLOC_ERROR", "KZR_BAD_PARAMETER",
    "KZR_INVALID_PTR", "KZR_INVALID_VERSION", "KZR_ICC_ERROR", "KZR_NOT_VALID_ICC", "KZR_ICC_MISS_TAG",
    "KZR_OBJECT_NOT_INITIALIZED", "KZR_SYSTEM_ERROR", "KZR_FILE_ERROR", "KZR_FILE_OPEN_ERROR",
    "KZR_FILE_CREATE_ERROR", "KZR_FILE_READ_ERROR", "KZR_FILE_WRITE_ERROR", "KZR_FILE_NOT_OPEN",
    "KZR_FILE_DATA_ERROR", "KZR_FILE_EOF_ERROR", "KZR_FILE_BOF_ERROR", "KZR_FILE_PARSE_ERROR",
    "KZR_NOT_IMPLEMENTED", "KZR_BAD_VALUE", "KZR_OBJECT_ALREADY_INITIALIZED", "KZR_OUT_OF_RANGE",
    "KZR_WRONG_NUM_COMP", "KZR_NOT_PRESENT", "KZR_FILE_LOCKED", "KZR_ABORTED", "KZR_NOT_TIFF_FILE",
    "KZR_INVALID_CMYK_TABLE", "KZR_CMYK_TABEL_NOT_LOADED", "KZR_READ_CMYK_TABLE_ERROR", "KZR_OPEN_CMYK_TABLE_ERROR",
    "KZR_INVALID_FILE_FORMAT", "KZR_DISK_FULL", "KZR_SOURCE_FOLDER_EMPTY", "KZR_SOURCE_FOLDER_FULL",
    "KZR_DESTINATION_FOLDER_FULL", "KZR_FILE_NAME_ERROR", "KZR_COR_SET_ERROR", "KZR_SINGULAR", "KZR_MAX_MEMORY",
    "KZR_COLORSYNC_ERROR", "KZR_COLORSPACE_MISMATCH", "KZR_UNSUPPORTED_LAYOUT_WITH_DATA",
    "KZR_UNSUPPORTED_INPUT_TARGET_TYPE", "KZR_ERROR_SAVE_IMAGE", "KZR_ERROR_READING_IMAGE", "KZR_NO_DISPLAYS_FOUND",
    "KZR_DISPLAY_NAME_ERROR", "KZR_ERROR_INSTALL_PROFILE", "KZR_ERROR_GETTING_DISPLAY_PROFILE",
    "KZR_CHART_NOT_INITIALIZED", "KZR_TARGET_OVEREXPOSED", "KZR_TARGET_INVALID_DATA", "KZR_ERROR_GET_LUTS",
    "KZR_ERROR_SET_LUTS", "KZR_ERROR_SET_LINEAR_LUTS", "KZR_ICC_EXPECTED_TEXT_TAG",
    "KZR_ERROR_MARSHALLING_DISPLAY_PARAMS", "KZR_INVALID_GAMMA", "KZR_CXF_MARSHAL_DATA_SIZE_MISMATCH",
    "KZR_HANDLE_NOT_VALID", "KZR_ID_NOT_FOUND", "KZR_PRINT_PROFILE_PARAMS_REQUIRED", "KZR_DUPLICATE_ID",
    "KZR_WRONG_BLACK_TYPE", "KZR_HANDLE_CREATE_ERROR", "KZR_HANDLE_LOOKUP_ERROR", "KZR_CXF_NO_DATA",
    "KZR_TYPE_MISMATCH", "KZR_CXF_EXCEPTION", "KZR_UNEXPECTED_EXCEPTION", "KZR_INVALID_OSTREL_TARGET",
    "KZR_IMAGE_PROFILE_ERROR", "KZR_NO_COLORSPEC_IN_COLORGROUP", "KZR_UNDEFINED_CALIBRATION_STANDARD",
    "KZR_BUFFER_TOO_SMALL", "KZR_BAD_HEADER_DATA", "KZR_CLONE_MODE_ERROR", "KZR_ERROR_GET_TAG",
    "KZR_ERROR_READ_TAG", "KZR_NOT_LINK_PROFILE", "KZR_UNSUPPORTED_PCS_TYPE", "KZR_AMBIGUOUS_PROFILE_NAME",
    "KZR_NO_COLORGROUP_FOR_COLORSPEC", "KZR_COLORSPEC_ID_NOT_FOUND", "KZR_COLORGROUP_ID_NOT_FOUND",
    "KZR_PROFILE_NOT_VALID", "KZR_PROFILE_BLACK_POINT_ERROR", "KZR_ERROR_CREATING_MEMORY_PROFILE",
    "KZR_ERROR_CREATING_TRANSFORM", "KZR_BAD_TRANSFORM", "KZR_BAD_TRANSFORM_APPLY", "KZR_BAD_COLOR_ENCODING",
    "KZR_BAD_LUT", "KZR_BAD_LUT_TYPE", "KZR_COLOR_NOT_FOUND", "KZR_ERROR_GET_DISPLAY_LUTS",
    "KZR_ERROR_SET_DISPLAY_LUTS", "KZR_UNSUPPORTED_PLATFORM"};
// Taken from the array, so the range check in statusName follows when names are appended. A name's
// position is its code, so an insertion in the middle would shift the names after it.
const int statusNameCount = sizeof(statusNames) / sizeof(statusNames[0]);

// Colour-space names by engine code, filled on first use (translated then).
QHash<int, QString> colorSpaceNames;

// The finished texts are stored, so a translator installed after the first fill does not change
// them.
void fillColorSpaceNames()
{
    if (!colorSpaceNames.isEmpty())
        return;
    // The codes have gaps: 11 and 18 to 28 have no entry and end up with the text stored under 29.
    colorSpaceNames = {{0, QuartzelSDKWrapper::tr("XYZ")},      {1, QuartzelSDKWrapper::tr("L*a*b*")},
                       {2, QuartzelSDKWrapper::tr("Luv")},      {3, QuartzelSDKWrapper::tr("Ycb")},
                       {4, QuartzelSDKWrapper::tr("Yxy")},      {5, QuartzelSDKWrapper::tr("RGB")},
                       {6, QuartzelSDKWrapper::tr("Grayscale")}, {7, QuartzelSDKWrapper::tr("HSV")},
                       {8, QuartzelSDKWrapper::tr("HLS")},      {9, QuartzelSDKWrapper::tr("CMYK")},
                       {10, QuartzelSDKWrapper::tr("CMY")},     {12, QuartzelSDKWrapper::tr("Spectral")},
                       {13, QuartzelSDKWrapper::tr("CMYK+1")},  {14, QuartzelSDKWrapper::tr("CMYK+2")},
                       {15, QuartzelSDKWrapper::tr("CMYK+3")},  {16, QuartzelSDKWrapper::tr("CMYK+4")},
                       {17, QuartzelSDKWrapper::tr("LCH")},     {29, QuartzelSDKWrapper::tr("-Unknown-")}};
}

}

QuartzelSDKWrapper* QuartzelSDKWrapper::instance()
{
    // Initialised by the first call only. Nothing resets the pointer when the object is deleted,
    // so the deletion has to come after the last call.
    static QuartzelSDKWrapper* facade = new QuartzelSDKWrapper();
    return facade;
}

QuartzelSDKWrapper::QuartzelSDKWrapper()
{
    // With the table filled here, later lookups only read it.
    fillColorSpaceNames();
    // The selector belongs to this object from here on; the destructor deletes it.
    m_deviceMatrixSelector = EditionFacts::instance()->createDeviceMatrixSelector();
}

QuartzelSDKWrapper::~QuartzelSDKWrapper()
{
    // The result is ignored, as the file need not exist when no profile was cached.
    QFile::remove(beforeProfileCachePath());
    delete m_deviceMatrixSelector;
    releasePrintPreview();
    // releasePrintPreview leaves the picture alone, so it needs its own release here.
    QuvQuartzelImageRelease(m_previewImage);
}

QString QuartzelSDKWrapper::beforeProfileCachePath()
{
    return WholeFile::privateTempPath(QStringLiteral("beforeProfile.icc"));
}

QString QuartzelSDKWrapper::colorSpaceName(int colorSpace)
{
    fillColorSpaceNames();
    // Code 13 gives "CMYK+1"; code 11 is not in the table and gives the entry of code 29.
    return colorSpaceNames.value(colorSpace, colorSpaceNames.value(unknownColorSpace));
}

QString QuartzelSDKWrapper::statusName(int status)
{
    // The range tests must come before the lookup, which would otherwise read outside the array.
    // The null test then catches the gap: 2 gives "KZR_INVALID_PROFILE_HANDLE", while 14, -1 and
    // statusNameCount give the fallback.
    if (status < 0 || status >= statusNameCount || !statusNames[status])
        return QStringLiteral("Unknown Error");
    return QString::fromLatin1(statusNames[status]);
}

// Returns at once; the flag comes back through a timer, which needs a running event loop in this
// thread.
void QuartzelSDKWrapper::disableProfileErrorDialogs()
{
    m_profileErrorDialogsEnabled = false;
    // With this object as the receiver, Qt drops the pending call if the object is destroyed
    // first.
    QTimer::singleShot(profileErrorDialogsPauseMs, Qt::PreciseTimer, this, &QuartzelSDKWrapper::onEnableProfileErrorDialogs);
}

void QuartzelSDKWrapper::onEnableProfileErrorDialogs()
{
    m_profileErrorDialogsEnabled = true;
}

void QuartzelSDKWrapper::releasePrintPreview()
{
    QuvPrintPreviewTransformRelease(m_cmykPreviewTransform);
    QuvPrintPreviewTransformRelease(m_labPreviewTransform);
    // Cleared so that a second call, such as the one from the destructor, cannot release the same
    // transforms twice.
    m_cmykPreviewTransform = nullptr;
    m_labPreviewTransform = nullptr;
}
