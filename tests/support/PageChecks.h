#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <typeinfo>
#include <cmath>
#include <cstdlib>

// What a user sees wrong on a window: texts that do not stand out from their
// ground, controls and texts cut, check marks that cannot be told apart.
namespace PalimorTest {

// The program's style sheet on the application while it lives, for a page
// tried outside the main window: its fonts and margins as the program has them.
class ProgramStyleSheet
{
public:
    ProgramStyleSheet()
    {
        QFile sheet(QStringLiteral(PALIMOR_SOURCE_DIR "/Resources/stylesheet.qss"));
        loaded = sheet.open(QIODevice::ReadOnly | QIODevice::Text);
        if (loaded)
            qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
    ~ProgramStyleSheet() { qApp->setStyleSheet(QString()); }
    ProgramStyleSheet(const ProgramStyleSheet&) = delete;
    ProgramStyleSheet& operator=(const ProgramStyleSheet&) = delete;

    bool loaded = false;
};

inline double relativeLuminance(const QColor& colour)
{
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

inline double contrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour that covers most of the area: the ground the text is drawn on.
inline QColor groundColour(const QImage& image, const QRect& area)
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
inline QString shownText(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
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

// What a widget is called in a finding: its class, text and object name.
inline QString described(const QWidget* widget, const QString& text)
{
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text.left(40), widget->objectName());
}

// Whether the widget lies in a widget of the class (by its C++ type name).
inline bool insideClass(const QWidget* widget, const char* className)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->inherits(className) || QByteArray(typeid(*w).name()).endsWith(className))
            return true;
    }
    return false;
}

// Each visible text of the window whose colour does not stand out from the
// ground it is drawn on: contrast under 4.5:1, under 3:1 for disabled ones.
// Texts inside a widget of the class ignoredClass are not judged.
inline QStringList unreadableTexts(QWidget* window, QWidget* root, const char* ignoredClass = nullptr)
{
    const QImage image = window->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    QStringList found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != window || (ignoredClass && insideClass(widget, ignoredClass)))
            continue;
        const QString text = shownText(widget);
        if (text.isEmpty() || widget->visibleRegion().isEmpty())
            continue;
        const QRect visible = widget->visibleRegion().boundingRect();
        const QRect area(widget->mapTo(window, visible.topLeft()) * ratio, visible.size() * ratio);
        if (area.width() < 4 || area.height() < 4)
            continue;
        const bool enabled = widget->isEnabled();
        const QColor ink =
            widget->palette().color(enabled ? QPalette::Active : QPalette::Disabled, widget->foregroundRole());
        const QColor ground = groundColour(image, area);
        const double ratioFound = contrast(ink, ground);
        if (ratioFound < (enabled ? 4.5 : 3.0)) {
            found << QStringLiteral("%1%2: %3 on %4, %5:1")
                         .arg(enabled ? QString() : QStringLiteral("disabled "), described(widget, text), ink.name(),
                              ground.name())
                         .arg(ratioFound, 0, 'f', 1);
        }
    }
    return found;
}

// The part of the widget that its ancestors show, in its own coordinates,
// up to the nearest scroll area: the user scrolls to what that cuts.
inline QRect shownPart(const QWidget* widget)
{
    QRect shown = widget->rect();
    QPoint offset;
    for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (area && area->viewport() == parent)
            break;
        offset += w->pos();
        shown &= parent->rect().translated(-offset);
    }
    return shown;
}

// The widgets of the window a user reads or works that are cut: by the
// window or a parent (outside a scroll area), squeezed below their own
// height, or too narrow or low for their text.
inline QStringList cutWidgets(QWidget* window, QWidget* root)
{
    QStringList found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != window || widget->width() <= 0)
            continue;
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget)
            || qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
        const QString text = shownText(widget);
        if (!control && text.isEmpty())
            continue;
        // A line edit inside a spin box or combo box is checked with its owner.
        if (qobject_cast<QLineEdit*>(widget)
            && (qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) || qobject_cast<QComboBox*>(widget->parentWidget())))
            continue;
        const QRect shown = shownPart(widget);
        // A label counts as cut when what shows of it does not hold its text
        // where its alignment puts it.
        const auto* textLabel = qobject_cast<const QLabel*>(widget);
        bool labelFits = false;
        if (textLabel && textLabel->wordWrap()) {
            labelFits = textLabel->fontMetrics()
                            .boundingRect(QRect(0, 0, shown.width(), 1 << 20), Qt::TextWordWrap, text)
                            .height()
                <= shown.height() + 1;
        } else if (textLabel) {
            const QSize textSize(textLabel->fontMetrics().horizontalAdvance(text), textLabel->fontMetrics().height());
            const QRect drawn = QStyle::alignedRect(textLabel->layoutDirection(), textLabel->alignment(), textSize,
                                                    textLabel->contentsRect());
            labelFits = shown.adjusted(-1, -1, 1, 1).contains(drawn);
        }
        if (shown != widget->rect() && !labelFits) {
            found << QStringLiteral("%1 shows %2 of %3 px").arg(described(widget, text)).arg(
                         shown.isEmpty() ? QStringLiteral("0 x 0") : QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height()),
                         QStringLiteral("%1 x %2").arg(widget->width()).arg(widget->height()));
            continue;
        }
        // A control that shows a text is not lower than its style draws it.
        if (control && !text.isEmpty() && widget->height() < widget->minimumSizeHint().height() - 1) {
            found << QStringLiteral("%1 squeezed to %2 px of %3").arg(described(widget, text)).arg(widget->height())
                         .arg(widget->minimumSizeHint().height());
            continue;
        }
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            option.currentText = box->currentText();
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            const int needed = box->fontMetrics().horizontalAdvance(box->currentText())
                + (box->itemIcon(box->currentIndex()).isNull() ? 0 : box->iconSize().width() + 4);
            if (field.width() < needed)
                found << QStringLiteral("%1 cut: %2 px for %3").arg(described(box, text)).arg(field.width()).arg(needed);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->wordWrap() && !text.contains(QLatin1Char('\n'))
                && label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width() + 1) {
                found << QStringLiteral("clipped label \"%1\" (%2)").arg(text, label->objectName());
                continue;
            }
            const QRect contents = label->contentsRect();
            const int available = contents.height();
            const int needed = label->fontMetrics()
                                   .boundingRect(QRect(0, 0, contents.width(), 1 << 20),
                                                 int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0), text)
                                   .height();
            if (label->pixmap(Qt::ReturnByValue).isNull() && !Qt::mightBeRichText(label->text()) && needed > available + 1)
                found << QStringLiteral("%1 too low: %2 px for %3").arg(described(label, text)).arg(available).arg(needed);
        }
    }
    return found;
}

// How a label's rich text (a table, say) is cut, or empty when the label
// holds it whole: laid out as the label lays it out, at the label's width,
// it needs no more room than the label has.
inline QString cutRichText(const QLabel* label)
{
    if (!Qt::mightBeRichText(label->text()))
        return QString();
    const QSize needed(label->minimumSizeHint().width(), label->heightForWidth(label->width()));
    if (needed.width() <= label->width() && needed.height() <= label->height())
        return QString();
    return QStringLiteral("%1 needs %2 x %3 px, has %4 x %5")
        .arg(described(label, shownText(label).simplified()))
        .arg(needed.width()).arg(needed.height()).arg(label->width()).arg(label->height());
}

// The check boxes and radio buttons of the window whose mark does not stand
// out (3:1) from the box it is drawn in: the window drawn with and without
// each mark, the strongest contrast among the pixels that change.
inline QStringList faintMarks(QWidget* window, QWidget* root)
{
    QList<QAbstractButton*> marked;
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->visibleRegion().isEmpty() && button->window() == window && button->isCheckable()
            && (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)))
            marked << button;
    }
    const auto draw = [window](bool checked, const QList<QAbstractButton*>& buttons) {
        QList<bool> autoExclusive;
        // An exclusive button group keeps one of its buttons checked as well.
        QList<QButtonGroup*> exclusiveGroups;
        for (QAbstractButton* button : buttons) {
            const QSignalBlocker quiet(button);
            autoExclusive << button->autoExclusive();
            button->setAutoExclusive(false);
            QButtonGroup* group = button->group();
            if (group && group->exclusive()) {
                group->setExclusive(false);
                exclusiveGroups << group;
            }
            button->setChecked(checked);
        }
        const QImage image = window->grab().toImage();
        for (int i = 0; i < buttons.size(); ++i)
            buttons.at(i)->setAutoExclusive(autoExclusive.at(i));
        for (QButtonGroup* group : qAsConst(exclusiveGroups))
            group->setExclusive(true);
        return image;
    };
    QList<bool> states;
    for (QAbstractButton* button : marked)
        states << button->isChecked();
    const QImage on = draw(true, marked);
    const QImage off = draw(false, marked);
    for (int i = 0; i < marked.size(); ++i) {
        const QSignalBlocker quiet(marked.at(i));
        marked.at(i)->setChecked(states.at(i));
    }
    QStringList found;
    const qreal ratio = on.devicePixelRatio();
    for (QAbstractButton* button : marked) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QStyle::SubElement element =
            qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator;
        const QRect indicator = button->style()->subElementRect(element, &option, button);
        const QRect area(button->mapTo(window, indicator.topLeft()) * ratio, indicator.size() * ratio);
        double strongest = 1.0;
        const QRect inside = area.intersected(on.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (on.pixel(x, y) != off.pixel(x, y))
                    strongest = std::max(strongest, contrast(QColor(on.pixel(x, y)), QColor(off.pixel(x, y))));
            }
        }
        if (strongest < 3.0)
            found << QStringLiteral("%1%2: mark at %3:1")
                         .arg(button->isEnabled() ? QString() : QStringLiteral("disabled "), described(button, button->text()))
                         .arg(strongest, 0, 'f', 1);
    }
    return found;
}

// The number fields under root (a widget holding a line edit with an up and a
// down arrow button, as a slider with an entry field does) whose arrows do not
// sit together beside the field, centred on it, as a spin box's do.
inline QStringList strayStepArrows(QWidget* root)
{
    QList<QWidget*> holders = root->findChildren<QWidget*>();
    holders.prepend(root);
    QStringList found;
    for (QWidget* holder : qAsConst(holders)) {
        QLineEdit* field = holder->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;
        for (QToolButton* arrow : holder->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (arrow->arrowType() == Qt::UpArrow)
                up = arrow;
            else if (arrow->arrowType() == Qt::DownArrow)
                down = arrow;
        }
        if (!field || !up || !down || !field->isVisible() || !up->isVisible() || !down->isVisible())
            continue;
        const QRect number = field->geometry();
        const QRect upper = up->geometry();
        const QRect lower = down->geometry();
        if (upper.bottom() + 1 != lower.top() || upper.left() <= number.right()
            || std::abs(upper.top() + lower.bottom() - number.top() - number.bottom()) > 3)
            found << QStringLiteral("%1 %2 px high: number at %3-%4, up arrow at %5-%6, down arrow at %7-%8")
                         .arg(described(holder, field->text()))
                         .arg(holder->height())
                         .arg(number.top())
                         .arg(number.bottom())
                         .arg(upper.top())
                         .arg(upper.bottom())
                         .arg(lower.top())
                         .arg(lower.bottom());
    }
    return found;
}

}
