// Array values: bounds and element access with index checks.
#include "base/Exceptions.h"
#include "base/Variant.h"

namespace qbx {

// The element count is the product of the dimension counts: bounds 1..3 and 0..4 give 3 * 5 = 15.
// High = Low - 1 gives count 0, an empty dimension; anything lower raises. The size limit is
// checked after each dimension, so a huge array is refused before it is allocated.
VariantArray::VariantArray(std::vector<ArrayBound> bounds)
    : bounds_(std::move(bounds))
{
    std::size_t count = 1;
    for (const ArrayBound& b : bounds_) {
        if (b.Count() < 0)
            throw EConvertError(
                "Array bounds " + std::to_string(b.Low) + ".." + std::to_string(b.High) + " are reversed");
        count *= static_cast<std::size_t>(b.Count());
        if (count > (1u << 26))
            throw EConvertError("Array of more than 67108864 elements");
    }
    items_.resize(count);
}

// Row-major offset, with the last index varying fastest: for bounds 1..3 and 0..4, indices (2, 3)
// give 0 * 3 + 1 = 1, then 1 * 5 + 3 = 8. Both a wrong index count and an index outside its bounds
// raise EListError.
Variant& VariantArray::At(std::span<const int> indices)
{
    if (indices.size() != bounds_.size())
        throw EListError("Array has " + std::to_string(bounds_.size()) + " dimensions, "
            + std::to_string(indices.size()) + " indices given");
    std::size_t offset = 0;
    for (std::size_t d = 0; d < bounds_.size(); ++d) {
        const ArrayBound& b = bounds_[d];
        if (indices[d] < b.Low || indices[d] > b.High)
            throw EListError("Array index " + std::to_string(indices[d]) + " is outside " + std::to_string(b.Low) + ".."
                + std::to_string(b.High));
        offset = offset * static_cast<std::size_t>(b.Count()) + static_cast<std::size_t>(indices[d] - b.Low);
    }
    return items_[offset];
}

// Non-array values report zero dimensions, which makes Bound raise for them.
int Variant::DimCount() const
{
    return array_ ? static_cast<int>(array_->Bounds().size()) : 0;
}

// Dimensions are 1-based for callers; the stored bounds vector is 0-based.
ArrayBound Variant::Bound(int dimension) const
{
    if (!array_ || dimension < 1 || dimension > DimCount())
        throw EListError("Array dimension " + std::to_string(dimension) + " does not exist");
    return array_->Bounds()[static_cast<std::size_t>(dimension - 1)];
}

// The const overloads reuse the non-const path; At only reads the bounds and returns a reference.
const Variant& Variant::Element(const std::vector<int>& indices) const
{
    return const_cast<Variant*>(this)->Element(indices);
}

Variant& Variant::Element(const std::vector<int>& indices)
{
    return Element(std::span<const int>(indices));
}

const Variant& Variant::Element(int index) const
{
    return const_cast<Variant*>(this)->Element(index);
}

// The single index is wrapped as a one-element span, so this works only on one-dimensional arrays;
// on others At raises EListError.
Variant& Variant::Element(int index)
{
    return Element(std::span<const int>(&index, 1));
}

// A non-array value raises EConvertError naming its kind and the target "Array".
Variant& Variant::Element(std::span<const int> indices)
{
    if (!array_)
        FailConversion("Array");
    return array_->At(indices);
}

} // namespace qbx
