#pragma once

#include "Cxf3PatchSetFile.h"

#include <QFileInfo>

// The two classes of a document kind, one for each CxF3 version: Document
// reads version 1.0, Document1_1 (derived from it) reads and writes 1.1.
template <typename Document, typename Document1_1>
struct CxfVersionedDocument
{
    // A new document of the version, or null for any other version.
    static Document* ofVersion(int version)
    {
        if (version == CxfVersion1_1)
            return new Document1_1(CxfIO::documentLogStream());
        if (version == CxfVersion1_0)
            return new Document(CxfIO::documentLogStream());
        return nullptr;
    }

    // A document of the version that writes to path; null for another version.
    static Document* create(const QString& path, int version)
    {
        Document* document = ofVersion(version);
        if (document)
            document->setFilePath(path);
        return document;
    }

    // A document of the file's version named after the file; not parsed yet.
    static Document* open(const QString& path, int& version)
    {
        version = Cxf3PatchSetFile::fileVersion(path);
        Document* document = ofVersion(version);
        if (document) {
            document->setName(QFileInfo(path).completeBaseName());
            document->setFilePath(path);
        }
        return document;
    }
};
