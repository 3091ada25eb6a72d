#include "report/SurveyStyle.h"

#include <QStringList>

namespace survey {

QFont Font(TFontRole role)
{
    QFont font;
    // Debian's fonts-dejavu-core is always there; the others where installed.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    int size = 9;
    bool bold = false;
    switch (role) {
    case TFontRole::Title:
        size = 26;
        bold = true;
        break;
    case TFontRole::Subtitle:
        size = 16;
        break;
    case TFontRole::Heading:
        size = 13;
        bold = true;
        break;
    case TFontRole::Body:
        size = 9;
        break;
    case TFontRole::Table:
        size = 8;
        break;
    case TFontRole::TableBold:
        size = 8;
        bold = true;
        break;
    case TFontRole::Small:
        size = 7;
        break;
    case TFontRole::Marker:
        size = 7;
        bold = true;
        break;
    }
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

} // namespace survey
