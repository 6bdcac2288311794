#pragma once

#include "EngineString.h"
#include "ProfilesDirectory.h"

#include <QFile>
#include <QImage>

namespace PalimorTest {

// A picture of one colour with the engine's sRGB profile embedded (for tests
// linked with the engine facade, whose profiles folder is filled).
inline bool writeTaggedPicture(const QString& path, int width, int height, QRgb colour = qRgb(180, 90, 40))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString plain = path + ".plain.png";
    if (!image.save(plain))
        return false;
    EngineString picture(plain), profile(ProfilesDirectory::getInstance()->srgbProfilePath()), output(path);
    KZRStatus status = KZR_SUCCESS;
    QuvImageEmbedProfile(picture.uniString(), profile.uniString(), output.uniString(), &status);
    QFile::remove(plain);
    return status == KZR_SUCCESS;
}

}
