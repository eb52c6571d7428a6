// The preview's button images as icons.
#pragma once

#include <QIcon>

namespace qbx {

// The button image at `index` of the preview's images, its transparent colour made transparent; an empty
// icon for an index the images do not have.
QIcon PreviewButtonIcon(int index);

} // namespace qbx
