/*
 * Answers from the display options object whether the contrast page has to appear and for which
 * display; its only state is the pointer to those options.
 */
#include "DisplayMaxContrastPageModel.h"

#include "DisplayProfileOptionsInfo.h"

DisplayMaxContrastPageModel::DisplayMaxContrastPageModel(DisplayProfileOptionsInfo* options)
    : QObject(nullptr)
    , m_options(options)
{
}

bool DisplayMaxContrastPageModel::isPageRequired() const
{
    return (m_options->performPreCalibration() || m_options->ddcFailed()) && !m_options->contrastClipTestResult()
           && m_options->adjustContrast();
}

int DisplayMaxContrastPageModel::displayIndex() const
{
    return m_options->displayIndex();
}
