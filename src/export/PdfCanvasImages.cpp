// The PDF canvas's pictures: image objects, one per distinct picture.
#include "base/Hash.h"
#include "export/PdfCanvas.h"
#include "export/PdfFile.h"
#include "platform/Pictures.h"

namespace qbx {
namespace {

// Hashes the width, the height and every 32-bit pixel, so equal pictures give the same key, and a
// 2x3 and a 3x2 picture with the same pixel sequence give different keys.
std::uint64_t Fingerprint(const RasterImage& image)
{
    std::uint64_t hash = kHashStart;
    auto mix = [&](std::uint64_t value) { hash = HashCombine(hash, value); };
    mix(static_cast<std::uint64_t>(image.Width()));
    mix(static_cast<std::uint64_t>(image.Height()));
    const std::uint32_t* pixels = image.Data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(image.Width()) * image.Height(); i < n; ++i)
        mix(pixels[i]);
    return hash;
}

} // namespace

// Pixels as 8-bit RGB, and the alpha as a soft mask when any pixel is not opaque. A picture shown
// again (a logo on every page) is the same object.
int PdfCanvas::ImageObject(const RasterImage& image)
{
    // A picture already written under this fingerprint returns the object it got before, so
    // nothing is written again.
    std::uint64_t key = Fingerprint(image);
    auto found = resources_.Images.find(key);
    if (found != resources_.Images.end())
        return found->second;
    std::size_t count = static_cast<std::size_t>(image.Width()) * image.Height();
    std::string rgb, alpha;
    rgb.reserve(count * 3);
    alpha.reserve(count);
    bool opaque = true;
    // Pixels are read as 0xAARRGGBB. For example, 0x80FF4000 adds FF 40 00 to the RGB bytes and 80
    // to the alpha, and it makes the picture not opaque.
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = image.Data()[i];
        rgb += static_cast<char>((p >> 16) & 0xFF);
        rgb += static_cast<char>((p >> 8) & 0xFF);
        rgb += static_cast<char>(p & 0xFF);
        alpha += static_cast<char>(p >> 24);
        opaque = opaque && (p >> 24) == 0xFF;
    }
    std::string size = "/Width " + std::to_string(image.Width()) + "/Height " + std::to_string(image.Height());
    // The picture's number is reserved first, and the mask is written before it, because the
    // picture's dictionary names the mask through /SMask.
    int id = resources_.File.Reserve();
    std::string mask;
    // A fully opaque picture gets no mask stream, and its alpha bytes go unused.
    if (!opaque) {
        int maskId = resources_.File.Reserve();
        resources_.File.WriteStream(
            maskId, "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceGray/BitsPerComponent 8", alpha);
        mask = "/SMask " + Reference(maskId);
    }
    resources_.File.WriteStream(
        id, "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceRGB/BitsPerComponent 8" + mask, rgb);
    // The key is stored only once both streams are written.
    resources_.Images.emplace(key, id);
    return id;
}

void PdfCanvas::DrawImage(const TRect& dest, const RasterImage& image)
{
    // An empty picture or destination draws nothing and writes no object.
    if (image.IsEmpty() || dest.IsEmpty())
        return;
    int id = ImageObject(image);
    std::string name = "Im" + std::to_string(id);
    // The name comes from the object number, so every drawing of one picture uses one resource
    // name.
    imagesUsed_[name] = id;
    // The q/Q pair keeps the cm below from changing later drawing.
    content_ += "q\n";
    // The cm operation maps the image's unit square onto dest. For example, a 100x50 dest at Left
    // 10, Bottom 200 gives 100 0 0 -50 10 200: x runs from 10 to 110 and y from 200 to 150, so the
    // height is flipped.
    AppendOperation(content_,
        { static_cast<double>(dest.Width()), 0, 0, static_cast<double>(-dest.Height()), static_cast<double>(dest.Left),
            static_cast<double>(dest.Bottom) },
        "cm");
    content_ += "/" + name + " Do Q\n";
}

} // namespace qbx
