/*
 * Feeds generated XML to XmlLimits::check() and compares its answer with the one expected. Three
 * helpers build the texts: nested elements, one element with many attributes, and a re-encoding of
 * either. The rows sit on both sides of each limit, and others hide markup where a scanner must
 * not count it.
 */
#include "TestEnvironment.h"
#include "XmlLimits.h"

#include <QTextCodec>

// The look over XML text before parsing: depth and attributes counted as a
// parser would see them, markup inside comments, CDATA, instructions and
// attribute values passed over, in the encodings an XML file may have.
namespace {

QByteArray nested(int depth, const QByteArray& inside = QByteArray())
{
    return QByteArray("<a>").repeated(depth) + inside + QByteArray("</a>").repeated(depth);
}

QByteArray withAttributes(int count)
{
    QByteArray element = "<e";
    // The longest attribute here, number 999999, takes 17 bytes, so 20 for each are enough to
    // avoid growing the array.
    element.reserve(count * 20);
    for (int i = 0; i < count; ++i) {
        const QByteArray number = QByteArray::number(i);
        element.append(" a").append(number).append("=\"").append(number).append('"');
    }
    return element + "/>";
}

// Goes through QString, so a character such as "é" is encoded as one character and not as its two
// UTF-8 bytes.
QByteArray encoded(const QByteArray& utf8, const char* codec)
{
    return QTextCodec::codecForName(codec)->fromUnicode(QString::fromUtf8(utf8));
}

}

class TestXmlLimits : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slot of the same name without "_data" once for each row added here.
    void countsDepthAndAttributesAsAParserSeesThem_data()
    {
        using XmlLimits::MostAttributes;
        using XmlLimits::MostDepth;
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("refusal"); // empty: within the limits

        const QByteArray chart = "<?xml version=\"1.0\"?>\n<root colorSpace=\"CMYK\"><pages><targetPage index=\"1\">"
                                 "<patchSpec deviceValues=\"1 0 0 0\"/></targetPage></pages></root>";
        QTest::newRow("chart") << chart << "";
        QTest::newRow("deepest") << nested(MostDepth) << "";
        QTest::newRow("one level deeper") << nested(MostDepth + 1) << "line 1: elements nested deeper than 256";
        // 255 open elements with empty ones inside: these add no level that stays open, with or
        // without a space before the slash.
        QTest::newRow("empty element at the deepest level") << nested(MostDepth - 1, "<b/><b />") << "";
        // 20000 siblings but never more than two open levels, so the row fails if end tags do not
        // bring the depth down again.
        QTest::newRow("many siblings") << "<r>" + QByteArray("<a><b/></a>").repeated(20000) + "</r>" << "";
        QTest::newRow("30000 deep") << nested(30000) << "elements nested deeper";
        QTest::newRow("most attributes") << withAttributes(MostAttributes) << "";
        QTest::newRow("one attribute more") << withAttributes(MostAttributes + 1)
                                            << "line 1: an element with more than 256 attributes";
        QTest::newRow("10^6 attributes") << withAttributes(1000000) << "more than 256 attributes";
        QTest::newRow("line of the refusal") << "<r>\n<x/>\n" + withAttributes(300) + "</r>" << "line 3: ";
        // Each value gains three more '=', which would make 256 * 4 = 1024 attributes if those
        // inside quotes counted.
        QTest::newRow("'=' in values") << "<r>" + withAttributes(MostAttributes).replace("=\"", "=\"x=y==") + "</r>"
                                       << "";
        QTest::newRow("quotes in values") << QByteArray("<r a=\"'\" b='\"' c=\"x\"/>") << "";
        // Taken for the end of an empty element, the "/>" in the values would hide the nesting;
        // read rightly, 257 elements are open and the text is refused.
        QTest::newRow("'/>' in a value ends no element")
            << QByteArray("<a x=\"/>\" y='/>'>").repeated(MostDepth + 1) + QByteArray("</a>").repeated(MostDepth + 1)
            << "elements nested deeper";
        // 1000 start tags are far over the limit of 256, so this row and the next two fail as soon
        // as the hidden markup is counted.
        QTest::newRow("markup in comments")
            << "<r><!-- " + QByteArray("<a x=1>").repeated(1000) + " --></r>" << "";
        QTest::newRow("markup in CDATA") << "<r><![CDATA[" + QByteArray("<a>").repeated(1000) + "]]></r>" << "";
        QTest::newRow("markup in an instruction") << "<?pi " + QByteArray("<a>").repeated(1000) + "?><r/>" << "";
        QTest::newRow("document type without declarations") << QByteArray("<!DOCTYPE r SYSTEM \"r[1].dtd\"><r/>") << "";
        // The text itself shows only one level; the nested elements would appear when a parser
        // expands &e;.
        QTest::newRow("document type with an entity")
            << QByteArray("<!DOCTYPE r [<!ENTITY e \"<a><a><a></a></a></a>\">]><r>&e;</r>")
            << "line 1: a document type with declarations of its own";
        QTest::newRow("document type adding attributes")
            << QByteArray("<!DOCTYPE r [<!ATTLIST r a1 CDATA \"1\" a2 CDATA \"2\">]><r/>") << "declarations of its own";
        QTest::newRow("UTF-16 with a byte-order mark") << encoded(nested(MostDepth + 1), "UTF-16LE").prepend("\xFF\xFE")
                                                       << "elements nested deeper";
        QTest::newRow("UTF-16 big-endian, no mark") << encoded(nested(MostDepth + 1), "UTF-16BE")
                                                    << "elements nested deeper";
        QTest::newRow("UTF-16 within the limits") << encoded("<r>\n<a x=\"é\"/></r>", "UTF-16LE").prepend("\xFF\xFE")
                                                  << "";
        // The mark starts with zero bytes, so its length of 4 is given; as a plain C string it
        // would be empty.
        QTest::newRow("UTF-32 with a byte-order mark")
            << encoded(withAttributes(MostAttributes + 1), "UTF-32BE").prepend(QByteArray("\0\0\xFE\xFF", 4))
            << "more than 256 attributes";
        // The text ends inside a quoted value. It has to be accepted without a read past the end,
        // since ill-formed text is the parser's to report.
        QTest::newRow("cut inside a tag") << QByteArray("<r><a x=\"1") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void countsDepthAndAttributesAsAParserSeesThem()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, refusal);
        // An expected text that starts with "line" must match from the beginning of the answer,
        // which fixes the line number as well; any other may stand anywhere in it. An accepted
        // text has to give an empty answer, and the answer is printed when the check fails.
        const QString why = QString::fromStdString(XmlLimits::check(text.constData(), size_t(text.size())));
        if (refusal.isEmpty())
            QVERIFY2(why.isEmpty(), qPrintable(why));
        else
            QVERIFY2(why.startsWith(refusal) || (!refusal.startsWith("line") && why.contains(refusal)), qPrintable(why));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestXmlLimits)
#include "tst_XmlLimits.moc"
