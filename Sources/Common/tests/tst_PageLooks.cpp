#include "FormBuilding.h"
#include "LandingPage.h"
#include "StringsFactory.h"
#include "MainFrame.h"
#include "ModalAnswer.h"
#include "SlidingStackedWidget.h"
#include "StartUp.h"
#include "TestEnvironment.h"
#include "WorkflowButton.h"
#include "WorkflowSelector.h"
#include "WorkflowSettings.h"
#include "WorkflowView.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTextDocument>

#include <cmath>

static void registerResources()
{
    Q_INIT_RESOURCE(palimor);
}

namespace {

double relativeLuminance(const QColor& colour)
{
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of the area: the ground the text is drawn on.
QColor groundColour(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) & 0xF8F8F8];
    }
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return QColor(best);
}

// The text a user reads on the widget, or empty when it shows none.
QString shownText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->pixmap() && !label->pixmap()->isNull())
            return QString();
        QTextDocument document;
        document.setHtml(label->text());
        return Qt::mightBeRichText(label->text()) ? document.toPlainText().trimmed() : label->text().trimmed();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().trimmed();
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        return box->currentText().trimmed();
    if (qobject_cast<const QLineEdit*>(widget))
        return QStringLiteral("typed value"); // empty or not: what the user types must show
    return QString();
}

// Each visible, enabled text of the window whose colour does not stand out
// from the ground it is drawn on (contrast under 4.5:1).
QStringList unreadableTexts(QWidget* window, QWidget* root)
{
    const QImage image = window->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    QStringList found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != window)
            continue;
        const QString text = shownText(widget);
        if (text.isEmpty() || widget->visibleRegion().isEmpty())
            continue;
        const QRect visible = widget->visibleRegion().boundingRect();
        const QRect area(widget->mapTo(window, visible.topLeft()) * ratio, visible.size() * ratio);
        if (area.width() < 4 || area.height() < 4)
            continue;
        const QColor ink = widget->palette().color(QPalette::Active, widget->foregroundRole());
        const QColor ground = groundColour(image, area);
        const double ratioFound = contrast(ink, ground);
        if (ratioFound < 4.5) {
            found << QStringLiteral("%1 \"%2\" (%3): %4 on %5, %6:1")
                         .arg(QString::fromLatin1(widget->metaObject()->className()), text.left(40), widget->objectName(),
                              ink.name(), ground.name())
                         .arg(ratioFound, 0, 'f', 1);
        }
    }
    return found;
}

// Internal names: one word that is all lower case or has an inner capital.
bool looksLikeObjectName(const QString& title)
{
    static const QRegularExpression internal(QStringLiteral("^(?:[a-z]{2,}|\\S*[a-z][A-Z]\\S*)$"));
    return internal.match(title).hasMatch();
}

}

class TestPageLooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerResources();
        StartUp::applyEditionNames();
        StringsFactory::getInstance()->init();
        QVERIFY(StartUp::applyStyleSheet(*qApp, ":/stylesheet.qss"));
        QApplication::setQuitOnLastWindowClosed(false);
        WorkflowSettings::instance()->setUseEasyMode(false);
        frame.reset(new MainFrame);
        frame->resize(1900, 1180);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    }

    void cleanupTestCase() { frame.reset(); }

    void everyPage_data()
    {
        QTest::addColumn<eWorkflowType>("type");
        const QList<eWorkflowType> types = {
            eWorkflowType::DisplayProfileEasy,       eWorkflowType::PrinterProfileEasy,
            eWorkflowType::DisplayProfile,           eWorkflowType::DisplayQA,
            eWorkflowType::DisplayUniformity,        eWorkflowType::ProjectorProfile,
            eWorkflowType::ProjectorQA,              eWorkflowType::PrinterProfilePro,
            eWorkflowType::PrinterProfileOptimization, eWorkflowType::PrinterProfileOBC,
            eWorkflowType::PrinterProfileLinearization, eWorkflowType::PrinterQA,
            eWorkflowType::DataAnalysis,             eWorkflowType::MeasureChart,
            eWorkflowType::MeasureReferenceChart,    eWorkflowType::DeviceLinkProfile,
            eWorkflowType::ScannerProfile};
        for (eWorkflowType type : types)
            QTest::addRow("type %d", int(type)) << type;
    }

    // From the landing page into the workflow, then every step of its bar as
    // a user clicks them: every text readable, no placeholder, no internal
    // name as a title, the page's main buttons whole and in view.
    void everyPage()
    {
        QFETCH(eWorkflowType, type);
        ModalAnswer answer(QMessageBox::Ok, false);
        answer.onDialog = [this](QDialog* dialog) {
            dialogProblems << unreadableTexts(dialog, dialog);
            // A file dialog keeps the desktop's own text colour.
            if (qobject_cast<QFileDialog*>(dialog)) {
                for (QLabel* label : dialog->findChildren<QLabel*>()) {
                    if (label->isVisible()
                        && label->palette().color(QPalette::WindowText) != QApplication::palette().color(QPalette::WindowText))
                        dialogProblems << QStringLiteral("file dialog label \"%1\" restyled").arg(label->text());
                }
            }
        };
        frame->onHomeButtonClicked();
        if (type == eWorkflowType::DisplayProfileEasy) {
            frame->landingPage()->displayButton()->click();
        } else if (type == eWorkflowType::PrinterProfileEasy) {
            frame->landingPage()->printerButton()->click();
        } else {
            frame->landingPage()->selectorButton()->click();
            QPushButton* entry = frame->workflowSelector()->entryButton(type);
            QVERIFY(entry);
            entry->click();
        }
        QCOMPARE(frame->mainPages()->currentWidget(), frame->workflowPage());
        QStringList problems;
        const QList<WorkflowButton*> steps = frame->workflowView()->stepList();
        QVERIFY(!steps.isEmpty());
        for (WorkflowButton* step : steps) {
            if (!step->isVisible())
                continue;
            QTest::mouseClick(step, Qt::LeftButton);
            QTRY_VERIFY(!frame->stepArea()->isAnimating());
            QCoreApplication::processEvents();
            const QString where = QStringLiteral("step %1 \"%2\": ").arg(int(step->step())).arg(frame->stepHeading()->text());
            QWidget* page = frame->stepArea()->currentWidget();
            QVERIFY(page);
            for (const QString& problem : unreadableTexts(frame.get(), page))
                problems << where + problem;
            const QString heading = frame->stepHeading()->text();
            if (heading.isEmpty() || looksLikeObjectName(heading))
                problems << where + QStringLiteral("heading is not a title");
            if (looksLikeObjectName(frame->workflowView()->_titleLabel->text()))
                problems << where + QStringLiteral("workflow title ") + frame->workflowView()->_titleLabel->text();
            for (QWidget* widget : frame->findChildren<QWidget*>()) {
                const QString key = widget->whatsThis();
                if (widget->isVisible() && !key.isEmpty() && !key.contains(QLatin1Char(' ')))
                    helpKeys.insert(key);
            }
            for (QLabel* label : page->findChildren<QLabel*>()) {
                if (!label->isVisible())
                    continue;
                if (label->text() == QLatin1String("TextLabel"))
                    problems << where + QStringLiteral("placeholder ") + label->objectName();
                const QString text = shownText(label);
                if (!label->wordWrap() && !text.isEmpty() && !text.contains(QLatin1Char('\n'))
                    && label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width() + 1)
                    problems << where + QStringLiteral("clipped label \"%1\" (%2)").arg(text, label->objectName());
            }
            for (QPushButton* button : page->findChildren<QPushButton*>()) {
                const QString text = button->text();
                if (!button->isVisible() || text.isEmpty())
                    continue;
                const int needed = button->fontMetrics().horizontalAdvance(text) + (button->icon().isNull() ? 0 : button->iconSize().width());
                if (button->width() < needed)
                    problems << where + QStringLiteral("clipped \"%1\" %2 < %3").arg(text).arg(button->width()).arg(needed);
                if (button->isCheckable() && button->styleSheet() == QLatin1String("expandablebutton")
                    && !button->icon().isNull()) {
                    const QIcon::State state = button->isChecked() ? QIcon::On : QIcon::Off;
                    if (button->icon().pixmap(QSize(16, 16), QIcon::Normal, state).toImage()
                        != FormBuilding::sectionIcon().pixmap(QSize(16, 16), QIcon::Normal, state).toImage())
                        problems << where + QStringLiteral("arrow of \"%1\" shows the other state").arg(text);
                }
                const bool named = text == QLatin1String("Print...") || text == QLatin1String("Save as...")
                    || text == QLatin1String("Measure");
                if (named && button->visibleRegion() != QRegion(button->rect()))
                    problems << where + QStringLiteral("\"%1\" not wholly in view").arg(text);
            }
        }
        // The page's Load opens a file dialog from the page.
        auto* load = frame->findChild<QPushButton*>(QStringLiteral("_importButton"));
        if (load && load->isVisible() && load->isEnabled()) {
            load->click();
            QCoreApplication::processEvents();
        }
        problems << dialogProblems;
        dialogProblems.clear();
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // Every help key a widget of the pages carries has its topic in the
    // staged program's help folder.
    void helpTopicsShip()
    {
        QVERIFY(helpKeys.size() > 20);
        helpKeys.insert(MainFrame::workflowHelpTopic(eWorkflowType::LoadCalibration));
        helpKeys.insert(QStringLiteral("DefineChart"));
        helpKeys.insert(QStringLiteral("DefineReference"));
        const QString folder = PalimorTest::stageDir() + QStringLiteral("/Resources/Help");
        QStringList missing;
        for (const QString& key : qAsConst(helpKeys)) {
            if (MainFrame::helpFile(folder, QStringLiteral("en"), key).isEmpty())
                missing << key;
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
    }

private:
    QSet<QString> helpKeys;
    std::unique_ptr<MainFrame> frame;
    QStringList dialogProblems;
};

PALIMOR_TEST_MAIN(TestPageLooks)
#include "tst_PageLooks.moc"
