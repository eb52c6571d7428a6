// Fuzz target: any bytes taken as picture data are measured and decoded (a Windows metafile read and
// played), or refused with a conversion error; never a crash, a read outside the data or a runaway
// allocation.
#include "base/Exceptions.h"
#include "platform/Metafile.h"
#include "platform/Pictures.h"
#include "platform/fake/RecordingCanvas.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    std::string_view data(reinterpret_cast<const char*>(bytes), size);
    try {
        qbx::PictureSize(data);
    } catch (const qbx::EConvertError&) {
    }
    try {
        if (qbx::DetectPictureFormat(data) == qbx::PictureFormat::Metafile) {
            qbx::fake::RecordingCanvas canvas;
            qbx::ReadWindowsMetafile(data).PlayOn(canvas, { 0, 0, 200, 100 });
        } else {
            qbx::DecodePicture(data);
        }
    } catch (const qbx::EConvertError&) {
    }
    return 0;
}
