#pragma once

#include <QDomCDATASection>
#include <QDomDocument>
#include <QDomElement>
#include <QDomText>

// Makes DOM nodes in one document (a shared handle to the caller's); none of
// them is inserted anywhere.
class XmlElementCreator
{
public:
    explicit XmlElementCreator(const QDomDocument& document);
    virtual ~XmlElementCreator();

    virtual QDomElement createElement(const QString& name);
    virtual QDomText createTextNode(const QString& text);
    virtual QDomCDATASection createCDATASection(const QString& text);
    virtual QDomElement createTextElement(const QString& name, const QString& text);
    QDomElement createCDATAElement(const QString& name, const QString& text);

private:
    QDomDocument m_document;
};
