// Icons made from the preview's 16 x 16 button images.
#include "preview/TqbxPreviewImages.h"

#include "formats/TqbxResources.h"

#include <QImage>
#include <QPixmap>

namespace qbx {

QIcon PreviewButtonIcon(int index)
{
    const std::vector<ButtonImage>& images = TqbxResources::Instance().PreviewButtons();
    if (index < 0 || index >= static_cast<int>(images.size()))
        return {};
    const ButtonImage& button = images[static_cast<std::size_t>(index)];
    const RasterImage& raster = button.Image;
    QImage image(raster.Width(), raster.Height(), QImage::Format_ARGB32);
    std::uint32_t transparent = raster.IsEmpty() ? 0 : raster.Pixel(0, raster.Height() - 1);
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x) {
            std::uint32_t pixel = raster.Pixel(x, y);
            image.setPixel(x, y, pixel == transparent ? 0 : pixel);
        }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace qbx
