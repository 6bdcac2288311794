/*
 * Declares the widget pointers of the linearization page, which setupUi fills and
 * LinearizationView inherits as its own members.
 */
#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class QuvShrinkWidget;
class ReflectionContainerWidget;

namespace Ui {

// The linearization page: the results' name on the left, the framed
// results area with the create button on the right.
class LinearizationForm
{
public:
    // The pointers are null until setupUi has run. Nothing here deletes them: the widgets belong
    // to their Qt parents and go with the page.
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* _controlWidget = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* _linearizationLabel = nullptr;
    QFrame* line_3 = nullptr;
    QPushButton* _linearizationNameButton = nullptr;
    QuvShrinkWidget* profileNameWidget = nullptr;
    QuvShrinkWidget* _linearizationNameWidget = nullptr;
    QLabel* label_5 = nullptr;
    QLineEdit* _linearizationNameLineEdit = nullptr;
    QFrame* line_2 = nullptr;
    QWidget* _linearizationCurveWidget = nullptr;
    QWidget* widget = nullptr;
    ReflectionContainerWidget* _reflectionContainerWidget = nullptr;
    QLabel* _linearizationSuccessLabel = nullptr;
    QPushButton* _btnCreate = nullptr;

    void setupUi(QWidget* form);
    // Needs the widgets from setupUi, which calls it itself; call it again to apply another
    // language.
    void retranslateUi(QWidget* form);
};

}
