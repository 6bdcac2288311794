#ifndef QUARTZEL_STRINGS_H
#define QUARTZEL_STRINGS_H

#include "QuartzelTypes.h"

QUV_EXTERN_C_BEGIN

/* Unicode strings. Creation copies the text; a null text gives null. */
QUV_API QuvUniStringRef QuvUniStringCreate(const char* utf8) QUV_NOEXCEPT;
QUV_API QuvUniStringRef QuvUniStringCreateFromUtf8(const char* utf8) QUV_NOEXCEPT;
/* From NUL-terminated UCS-4. */
QUV_API QuvUniStringRef QuvUniStringCreateFromWide(const wchar_t* ucs4) QUV_NOEXCEPT;
/* From an 8-bit text: UTF-8 when it is valid UTF-8, Latin-1 otherwise. */
QUV_API QuvUniStringRef QuvUniStringCreateFromMBCS(const char* text) QUV_NOEXCEPT;
QUV_API void QuvUniStringRelease(QuvUniStringRef string) QUV_NOEXCEPT;
/* A NUL-terminated UTF-8 copy, given back with QuvUniCStringRelease. */
QUV_API char* QuvUniStringCopyCStringData(QuvUniStringRef string) QUV_NOEXCEPT;
QUV_API char* QuvUniStringCopyCString(QuvUniStringRef string) QUV_NOEXCEPT;
QUV_API void QuvUniCStringRelease(char* text) QUV_NOEXCEPT;
/* Views owned by the string, valid while it lives. */
QUV_API const wchar_t* QuvUniStringToWide(QuvUniStringRef string) QUV_NOEXCEPT;
QUV_API const char* QuvUniStringToUtf8(QuvUniStringRef string) QUV_NOEXCEPT;

/* Text-to-text maps in insertion order. Adding an existing name replaces its
   value in place. */
QUV_API QuvNameValueMapRef QuvNameValueMapCreate(KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvNameValueMapAddValue(QuvNameValueMapRef map, QuvUniStringRef name, QuvUniStringRef value,
                                     KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvNameValueMapAppend(QuvNameValueMapRef destination, QuvNameValueMapRef source,
                                   KZRStatus* status) QUV_NOEXCEPT;
/* The names in insertion order. The array stays the map's (valid until the
   next call on the map); the caller releases each string. */
QUV_API QuvUniStringRef* QuvNameValueMapGetNames(QuvNameValueMapRef map, int* count, KZRStatus* status) QUV_NOEXCEPT;
/* A copy of the value (the caller releases it); KZR_NOT_PRESENT when absent. */
QUV_API QuvUniStringRef QuvNameValueMapGetValue(QuvNameValueMapRef map, QuvUniStringRef name,
                                                KZRStatus* status) QUV_NOEXCEPT;
QUV_API void QuvNameValueMapRelease(QuvNameValueMapRef map) QUV_NOEXCEPT;

QUV_EXTERN_C_END

#endif
