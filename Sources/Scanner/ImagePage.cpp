/*
 * Creates pages; a copied page starts unselected, with description, number and colours at their
 * defaults.
 */
#include "ImagePage.h"

ImagePage::ImagePage(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
{
}

ImagePage::ImagePage(const ImagePage& other, QObject* parent)
    : QObject(parent)
    , m_path(other.m_path)
    , m_name(other.m_name)
    , m_scaleFactor(other.m_scaleFactor)
    , m_size(other.m_size)
{
}
