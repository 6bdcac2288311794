/*
 * Turns the function list in QuartzelFunctions.inc into one table that pairs a name with a lambda
 * calling that function with empty arguments, then holds the table against the header text, the
 * symbols of the staged library and the list of functions expected to be unbuilt. Templates work
 * out the arguments from the signature, so functions of different shapes fit one call type. The
 * library and call tests see only what the table holds; the header comparison is what shows that
 * the table is complete.
 */
#include "Quartzel.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <dlfcn.h>

#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

// The engine interface as a whole: every declared function exists in the
// library, and which of them still answer KZR_NOT_IMPLEMENTED.
namespace {

// Differs from KZR_NOT_IMPLEMENTED, so an int the call leaves alone is not mistaken for that
// answer.
constexpr int Untouched = -424242;

// What one empty call showed. nullResult stays true for functions that return no pointer, so the
// handle check in functionsNotBuiltYet passes for them.
struct Answer {
    bool notImplemented = false;
    bool hasStatus = false;
    bool nullResult = true;
};

// Arguments for a call with nothing in it: null handles and pointers, zero
// numbers, and a fresh int for every int* (which may be the status).
template <class Argument>
Argument emptyArgument(std::vector<std::unique_ptr<int>>& ints)
{
    // Only the exact type int* gets storage; a const int* takes the other branch and is null. Each
    // int has its own allocation, so its address holds even if the vector grows.
    if constexpr (std::is_same_v<Argument, int*>) {
        ints.push_back(std::make_unique<int>(Untouched));
        return ints.back().get();
    } else {
        return Argument{};
    }
}

// Handles an empty call made anyway are given back, so that nothing leaks.
void giveBack(_QuvUniString* handle) { QuvUniStringRelease(handle); }
void giveBack(_QuvNameValueMap* handle) { QuvNameValueMapRelease(handle); }
void giveBack(_QuvColor* handle) { QuvColorRelease(handle); }
void giveBack(_QuvColorSpaceDefinition* handle) { QuvColorSpaceDefinitionRelease(handle); }
void giveBack(_QuvIlluminant* handle) { QuvIlluminantRelease(handle); }
void giveBack(_QuvViewingEnvironment* handle) { QuvViewingEnvironmentRelease(handle); }
void giveBack(_QuvProfileParams* handle) { QuvProfilePrinterParamsRelease(handle); }
void giveBack(_QuvDisplayMatchingParams* handle) { QuvDisplayMatchingParamsRelease(handle); }
void giveBack(_QuvInkLimit* handle) { QuvInkLimitRelease(handle); }
void giveBack(_QuvBlackGeneration* handle) { QuvBlackGenerationRelease(handle); }
void giveBack(_QuvInkGeneration* handle) { QuvInkGenerationRelease(handle); }
void giveBack(_QuvProgressControl* handle) { QuvProgressControlObjectRelease(handle); }
void giveBack(_QuvProfileOBCParams* handle) { QuvProfileOBCParamsRelease(handle); }
void giveBack(_QuvProfileInputParams* handle) { QuvProfileInputParamsRelease(handle); }
void giveBack(_QuvCxf3ProcessFileParams* handle) { QuvCxf3ProcessFileParamsRelease(handle); }
void giveBack(_QuvDisplayUniformObject* handle) { QuvDisplayUniformObjectRefRelease(handle); }
void giveBack(_QuvPrinterFinder* handle)
{
    // This release also reports a status, which has no bearing on the call under test and is
    // dropped.
    KZRStatus status = KZR_SUCCESS;
    QuvPrinterFinderObjectRelease(handle, &status);
}
// Takes the pointer results that no overload above matches and does nothing with them. A new
// owning handle type needs its own overload, or it lands here without a compile error and leaks.
template <class Other>
void giveBack(Other*)
{
}

// Deduces the parameter types from the function pointer, makes one empty value for each and reads
// the ints after the call. A function taking a handle and an int* is called with null and the
// address of an int holding -424242. The noexcept is part of the type, so a function declared
// without it does not compile here.
template <class Result, class... Arguments>
Answer callWithNothing(Result (*function)(Arguments...) noexcept)
{
    std::vector<std::unique_ptr<int>> ints;
    ints.reserve(sizeof...(Arguments));
    // The braces fix the evaluation order from left to right, so ints follows the parameter order.
    // The lookup of the colour count below depends on that.
    std::tuple<Arguments...> arguments{emptyArgument<Arguments>(ints)...};
    Answer answer;
    if constexpr (std::is_void_v<Result>) {
        std::apply(function, arguments);
    } else {
        const Result result = std::apply(function, arguments);
        if constexpr (std::is_same_v<Result, QuvColorRef*>) {
            // Colour arrays come with their count just before the status.
            answer.nullResult = result == nullptr;
            // With two int* parameters, ints[0] is the count and ints[1] the status. With fewer
            // there is no count to release the array by.
            if (result && ints.size() >= 2)
                QuvReleaseChart(result, *ints[ints.size() - 2]);
        } else if constexpr (std::is_pointer_v<Result>) {
            answer.nullResult = result == nullptr;
            giveBack(result);
        }
        // A function that returns its status has no int* to put it in.
        if constexpr (std::is_same_v<Result, int>) {
            // An int result may also be an ordinary number, so it counts as a status only when it
            // is KZR_NOT_IMPLEMENTED and the function has no int* parameter.
            if (ints.empty() && result == KZR_NOT_IMPLEMENTED)
                answer.notImplemented = answer.hasStatus = true;
        }
    }
    // The signature does not tell which int* is the status, so one holding KZR_NOT_IMPLEMENTED is
    // enough. Having an int* sets hasStatus even if the call never wrote to it.
    for (const auto& value : ints) {
        answer.hasStatus = true;
        if (*value == KZR_NOT_IMPLEMENTED)
            answer.notImplemented = true;
    }
    return answer;
}

struct InterfaceFunction {
    const char* name;
    Answer (*call)();
};

// Builds the table on the first call and shares it afterwards. In the macro, #name gives the text
// used for dlsym and the header comparison, and &name the pointer whose signature callWithNothing
// deduces.
const std::vector<InterfaceFunction>& interfaceFunctions()
{
#define QUARTZEL_FUNCTION(name) {#name, [] { return callWithNothing(&name); }},
    static const std::vector<InterfaceFunction> functions = {
#include "QuartzelFunctions.inc"
    };
#undef QUARTZEL_FUNCTION
    return functions;
}

QStringList listedNames()
{
    QStringList names;
    for (const InterfaceFunction& function : interfaceFunctions())
        names << QString::fromLatin1(function.name);
    return names;
}

// Finds declarations by pattern: QUV_API, a return type without a semicolon or parenthesis, then a
// Quv name directly before a parenthesis. In "QUV_API QuvColorRef QuvColorCreate(" the type is
// passed over because no parenthesis follows it, and QuvColorCreate is captured. A declaration may
// run over several lines.
QSet<QString> namesDeclaredInHeaders()
{
    const QDir folder(QStringLiteral(PALIMOR_SOURCE_DIR "/Platform/Quartzel/include/Quartzel"));
    const QRegularExpression declaration(QStringLiteral(R"(QUV_API\s+[^;(]*?\b(Quv\w+)\s*\()"));
    QSet<QString> names;
    for (const QString& header : folder.entryList({QStringLiteral("*.h")})) {
        QFile file(folder.filePath(header));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto matches = declaration.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            names.insert(matches.next().captured(1));
    }
    return names;
}

// Gives an empty set when the file cannot be read, and then a function that answers
// KZR_NOT_IMPLEMENTED is reported as unexpected. Blank lines and lines starting with # are
// skipped.
QSet<QString> expectedNotImplemented()
{
    QFile file(QStringLiteral(PALIMOR_TEST_DATA_DIR "/not-implemented.txt"));
    QSet<QString> names;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty() && !name.startsWith('#'))
            names.insert(name);
    }
    return names;
}

}

class TestQuartzelInterface : public QObject
{
    Q_OBJECT
private slots:
    void listMatchesTheHeaders()
    {
        const QStringList listed = listedNames();
        const QSet<QString> listedSet(listed.begin(), listed.end());
        // A name listed twice shrinks the set but not the list.
        QCOMPARE(listedSet.size(), listed.size());
        const QSet<QString> declared = namesDeclaredInHeaders();
        QVERIFY2(!declared.isEmpty(), "no header declarations found");
        // subtract changes the set it is called on, so both directions work on copies.
        const QStringList notListed = QSet<QString>(declared).subtract(listedSet).values();
        const QStringList notDeclared = QSet<QString>(listedSet).subtract(declared).values();
        QVERIFY2(notListed.isEmpty(), qPrintable("declared but not listed: " + notListed.join(' ')));
        QVERIFY2(notDeclared.isEmpty(), qPrintable("listed but not declared: " + notDeclared.join(' ')));
    }

    void libraryExportsEveryFunction()
    {
        const QString path = QStringLiteral(PALIMOR_STAGE_DIR "/lib/libQuartzel.so.1");
        // RTLD_NOW resolves the library's function references at once, so an unresolved one fails
        // here with the dlerror text instead of at a later call.
        void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        QStringList missing;
        for (const InterfaceFunction& function : interfaceFunctions()) {
            if (!dlsym(library, function.name))
                missing << QString::fromLatin1(function.name);
        }
        // Closed before the check, because a failing QVERIFY2 returns from the method.
        dlclose(library);
        QVERIFY2(missing.isEmpty(), qPrintable("not exported: " + missing.join(' ')));
        qInfo("libQuartzel.so.1 exports all %d interface functions", int(interfaceFunctions().size()));
    }

    // Calls every function with null handles and zero arguments: none may
    // crash, and the ones not built yet must say so honestly.
    void functionsNotBuiltYet()
    {
        const QSet<QString> expected = expectedNotImplemented();
        QStringList answering, unexpected, withoutStatus;
        for (const InterfaceFunction& function : interfaceFunctions()) {
            const Answer answer = function.call();
            const QString name = QString::fromLatin1(function.name);
            if (!answer.hasStatus)
                withoutStatus << name;
            if (!answer.notImplemented)
                continue;
            answering << name;
            // An unbuilt function must not hand out an object along with its refusal. The handle
            // has already been released by now; only the flag is looked at.
            QVERIFY2(answer.nullResult, qPrintable(name + " answers 45 with a handle"));
            if (!expected.contains(name))
                unexpected << name;
        }
        const QSet<QString> answeringSet(answering.begin(), answering.end());
        // These names are only reported and do not fail the test. A name in the file that matches
        // no listed function ends up here too.
        const QStringList nowBuilt = QSet<QString>(expected).subtract(answeringSet).values();
        qInfo("%d of %d engine functions answer KZR_NOT_IMPLEMENTED (45)", int(answering.size()),
              int(interfaceFunctions().size()));
        qInfo("%d functions have no status to answer with", int(withoutStatus.size()));
        if (!nowBuilt.isEmpty())
            qInfo("built since the list was written (remove from not-implemented.txt): %s",
                  qPrintable(nowBuilt.join(' ')));
        QVERIFY2(unexpected.isEmpty(), qPrintable("answer 45 but are not listed as unbuilt: " + unexpected.join(' ')));
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestQuartzelInterface)
#include "tst_QuartzelInterface.moc"
