// The eleven small images shared by the change lists and the project tree,
// drawn in code so they stay crisp at any scale.
#pragma once

#include <QIcon>

#include "core/rowimage.h"

namespace brimlow {

// Image `index` (0 to ImageCount - 1, core/rowimage.h); an empty icon for any
// other index.
QIcon BrimlowImage(int index);

// The image index a row shows for a base index: folders show the base plus
// FolderImageOffset for the bases ImgUpload to ImgDeleteLocal.
int DirImageIndex(int baseIndex, bool isFolder);

}  // namespace brimlow
