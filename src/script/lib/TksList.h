// The list of object references behind the scripts' TList.
#pragma once

#include "base/Exceptions.h"
#include "script/lib/TksHostObjects.h"

#include <vector>

namespace qbx {

// The list scripts see as TList: a vector of Variants reached by index and searched by text.
class TksList : public TksHostObject
{
public:
    TksList()
        : TksHostObject("TList")
    {
    }
    std::vector<Variant> Items;
    Variant& At(int index)
    {
        // Indexes outside 0..Count-1 raise EListError naming the index, so a script's bad index
        // never reaches the vector.
        if (index < 0 || index >= static_cast<int>(Items.size()))
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        return Items[static_cast<std::size_t>(index)];
    }
    int IndexOf(const Variant& item) const
    {
        // Items match by their text form only, so Variants of different types with the same ToText
        // are equal; the first match wins.
        for (std::size_t i = 0; i < Items.size(); ++i)
            if (Items[i].ToText() == item.ToText())
                return static_cast<int>(i);
        return -1;
    }
};

} // namespace qbx
