// Fuzz target: any bytes taken as picture data are measured and decoded, or refused with a conversion
// error; never a crash, a read outside the data or a runaway allocation.
#include "base/Exceptions.h"
#include "platform/Pictures.h"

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
        qbx::DecodePicture(data);
    } catch (const qbx::EConvertError&) {
    }
    return 0;
}
