#pragma once

#include <Quartzel.h>

#include <QString>
#include <QVector>

#include <memory>

class LogStream;

struct NameValueMapRelease {
    void operator()(_QuvNameValueMap* map) const { QuvNameValueMapRelease(map); }
};
using NameValueMapHandle = std::unique_ptr<_QuvNameValueMap, NameValueMapRelease>;

// The engine's build of a printer profile at path from a job's stream, its
// colours, parameters and meta data. A cancelled build (status 53) is logged
// and counts as success; other failures log failureText (%1 or %11: the
// status) and give false.
bool buildProfileFromJob(LogStream* log, QuvStreamHandle stream, const QVector<_QuvColor*>& targets,
                         const QVector<_QuvColor*>& measured, const QString& path,
                         QuvProfilePrinterParamsRef params, QuvNameValueMapRef metaData,
                         QuvProgressControlRef progress, KZRStatus& status, const QString& failureText);
