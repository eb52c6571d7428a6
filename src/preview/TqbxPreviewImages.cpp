// Icons made from the preview's 16 x 16 button images.
#include "preview/TqbxPreviewImages.h"

#include "formats/TqbxResources.h"
#include "platform/qt/QtConvert_p.h"

#include <QPixmap>

namespace qbx {

QIcon PreviewButtonIcon(int index)
{
    const std::vector<ButtonImage>& images = TqbxResources::Instance().PreviewButtons();
    // An index outside the shared button list yields an empty icon.
    if (index < 0 || index >= static_cast<int>(images.size()))
        return {};
    const ButtonImage& button = images[static_cast<std::size_t>(index)];
    // copy() detaches the pixels, so setPixel below changes only this image, while the colour test
    // still reads the resource image; matching pixels get pixel value 0.
    QImage image = ToQImage(button.Image).copy();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (button.Image.PixelColor(x, y) == button.Transparent)
                image.setPixel(x, y, 0);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace qbx
