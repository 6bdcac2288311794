/*
 * Holds nothing but string constants for recognising a monitor from its identifier. Being static,
 * they exist separately in each source file that includes the header, so including it in several
 * places causes no clash at link time. They must be compared by content and not by address.
 * Because matching is by substring, the order of tests matters wherever one id is part of another.
 */
#pragma once

// EDID manufacturer ids and monitor model ids that display identifiers are
// matched against (by substring; "TG1640" is part of both 4K ids).

#include <QString>

static const QString EDID_MANUFACTURER_ID_MARSK = QStringLiteral("HZW");
static const QString EDID_MANUFACTURER_ID_HARNBY = QStringLiteral("MKW");
static const QString EDID_MANUFACTURER_ID_YELVAN = QStringLiteral("JTF");
static const QString EDID_MANUFACTURER_ID_MARENDO = QStringLiteral("KQT");

static const QString MODEL_ID_HARNBY_NW6102R = QStringLiteral("NW6102R");
static const QString MODEL_ID_HARNBY_NW6302R = QStringLiteral("NW6302R");
static const QString MODEL_ID_HARNBY_N6315V = QStringLiteral("N6315V");
static const QString MODEL_ID_HARNBY_NW6201H = QStringLiteral("NW6201H");
static const QString MODEL_ID_HARNBY_NW6104F = QStringLiteral("NW6104F");
static const QString MODEL_ID_HARNBY_NW6204F = QStringLiteral("NW6204F");
static const QString MODEL_ID_HARNBY_NW6304R = QStringLiteral("NW6304R");
static const QString MODEL_ID_HARNBY_NW6306R = QStringLiteral("NW6306R");
static const QString MODEL_ID_HARNBY_NW6308H = QStringLiteral("NW6308H");
static const QString MODEL_ID_HARNBY_NW6208R = QStringLiteral("NW6208R");
// This string is also the start of NW6306R, so test for the longer id first if the two must be
// told apart.
static const QString MODEL_ID_HARNBY_NW6306 = QStringLiteral("NW6306");
static const QString MODEL_ID_HARNBY_PX6208F = QStringLiteral("PX6208F");
static const QString MODEL_ID_HARNBY_FERNHOLLOW = QStringLiteral("FERNHOLLOW");
static const QString MODEL_ID_MARENDO_TG1530 = QStringLiteral("TG1530");
static const QString MODEL_ID_MARENDO_TG1640 = QStringLiteral("TG1640");
static const QString MODEL_ID_MARENDO_TG1640_4K = QStringLiteral("TG1640_4K");
// Differs from the id above by a hyphen in place of the underscore. Neither contains the other, so
// both have to be tested.
static const QString MODEL_ID_MARENDO_TG1640_4K_MAC = QStringLiteral("TG1640-4K");
static const QString MODEL_ID_MARENDO_TG1750 = QStringLiteral("TG1750");
static const QString MODEL_ID_MARENDO_TG1660 = QStringLiteral("TG1660");
static const QString MODEL_ID_MARENDO_TG1910 = QStringLiteral("TG1910");
