#pragma once

#include <QObject>

class DisplayProfileOptionsInfo;

// Whether the user must be asked to set the display's contrast to its
// maximum: the contrast clip test did not pass.
class DisplayMaxContrastPageModel : public QObject
{
    Q_OBJECT
public:
    explicit DisplayMaxContrastPageModel(DisplayProfileOptionsInfo* options);

    bool isPageRequired() const;
    int displayIndex() const;

private:
    DisplayProfileOptionsInfo* m_options;
};
