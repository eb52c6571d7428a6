// Conversions between qbx's platform types and Qt's.
#pragma once

#include "base/Colors.h"
#include "platform/Fonts.h"
#include "platform/Geometry.h"
#include "platform/Pictures.h"

#include <string_view>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

namespace qbx {

inline QColor ToQColor(TColor color)
{
    TColor rgb = ColorToRGB(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// A device rectangle whose right and bottom edges are excluded, as QRect's width and height count them.
inline QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

inline QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline QString ToQString(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// The picture's pixels as an image (a view on them: the picture must outlive it, or copy() it).
inline QImage ToQImage(const RasterImage& picture)
{
    return QImage(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
        picture.Width() * 4, QImage::Format_ARGB32);
}

// An image's pixels as a picture.
RasterImage ToRasterImage(const QImage& image);

// A QFont for a font description: pixel sizes, no kerning, full hinting, so advances are whole pixels.
QFont ToQFont(const TFontDesc& font);

} // namespace qbx
