/*
 * Moves CxF text in and out of the engine's profile parameters. A profile path first becomes the
 * CxF text embedded in that profile, and this text then becomes a parameter object; the way back
 * turns parameters into text. Failure shows as an empty string or a null reference. Parameters
 * handed out belong to the caller, who must release them.
 */
#include "CxfWrapper.h"

#include "CxfMessages.h"
#include "EngineString.h"
#include "Logger.h"

#include <QCoreApplication>

QString CxfWrapper::getCxfFromProfile(const QString& profilePath)
{
    EngineString path(profilePath);
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef text = QuvProfileGetCxfDataBuffer(path.uniString(), &status);
    // The text is copied into a QString here because the engine string is released just below.
    const QString result = status == KZR_SUCCESS ? EngineString(text).text() : QString();
    if (text)
        QuvUniStringRelease(text);
    return result;
}

bool CxfWrapper::checkProfileHasCxf(const QString& profilePath)
{
    // A failed extraction and an empty text look the same here, so both bring up the warning.
    if (!getCxfFromProfile(profilePath).isEmpty())
        return true;
    CxfMessages::warning(QCoreApplication::translate(
        "CxfWrapper", "This profile lacks CxF data\nand cannot be modified or optimized further."));
    return false;
}

QuvProfileParamsRef CxfWrapper::profileParamsFromCxf(const QString& text)
{
    KZRStatus status = KZR_SUCCESS;
    const QuvStreamHandle stream = QuvCxf3OpenStream(&status);
    EngineString document(text);
    QuvUniStringRef error = nullptr;
    status = KZR_SUCCESS;
    QuvProfileParamsRef params = QuvUnmarshalProfileParamsFromCxf3(stream, document.uniString(), &error, &status);
    const QString errorText = EngineString(error).text();
    if (error)
        QuvUniStringRelease(error);
    // The parameters are the caller's and outlive the stream.
    KZRStatus closeStatus = KZR_SUCCESS;
    QuvCxf3CloseStream(stream, &closeStatus);
    if (params && status == KZR_SUCCESS)
        return params;
    Logger::mainLog()->error(LOG_LOCATION, QStringLiteral("Error in QuvUnmarshalProfileParamsFromCxf3(): Error code: "
                                                          "%1\n  CxF error: %2")
                                               .arg(static_cast<int>(status))
                                               .arg(errorText.isEmpty() ? QStringLiteral("got nothing") : errorText));
    // The engine may hand back parameters together with a failing status; the caller gets null
    // then, so they are released here.
    if (params)
        QuvProfilePrinterParamsRelease(params);
    return nullptr;
}

QuvProfileParamsRef CxfWrapper::profileParamsFromProfile(const QString& profilePath)
{
    const QString text = getCxfFromProfile(profilePath);
    if (text.isEmpty())
        return nullptr;
    return profileParamsFromCxf(text);
}

// The parameters stay the caller's and are not released here. An empty result means failure, with
// the engine's error text logged.
QString CxfWrapper::profileParamsToCxf(QuvProfileParamsRef params)
{
    QuvUniStringRef error = nullptr;
    KZRStatus status = KZR_SUCCESS;
    QuvUniStringRef text = QuvMarshalProfileParamsToCxf3(params, &error, &status);
    QString result;
    if (text && status == KZR_SUCCESS)
        result = EngineString(text).text();
    else
        Logger::mainLog()->error(LOG_LOCATION, EngineString(error).text());
    if (text)
        QuvUniStringRelease(text);
    if (error)
        QuvUniStringRelease(error);
    return result;
}
