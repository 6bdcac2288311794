/*
 * Builds detached DOM nodes; the two composite methods go through the virtual single-node ones, so
 * an override of those takes effect in them as well.
 */
#include "XmlElementCreator.h"

XmlElementCreator::XmlElementCreator(const QDomDocument& document)
    : m_document(document)
{
}

XmlElementCreator::~XmlElementCreator() = default;

QDomElement XmlElementCreator::createElement(const QString& name)
{
    return m_document.createElement(name);
}

QDomText XmlElementCreator::createTextNode(const QString& text)
{
    return m_document.createTextNode(text);
}

QDomCDATASection XmlElementCreator::createCDATASection(const QString& text)
{
    return m_document.createCDATASection(text);
}

QDomElement XmlElementCreator::createTextElement(const QString& name, const QString& text)
{
    QDomElement element = createElement(name);
    element.appendChild(createTextNode(text));
    return element;
}

QDomElement XmlElementCreator::createCDATAElement(const QString& name, const QString& text)
{
    QDomElement element = createElement(name);
    // CDATA is written out literally where a text node is escaped: a<b stays a<b instead of
    // becoming a&lt;b.
    element.appendChild(createCDATASection(text));
    return element;
}
