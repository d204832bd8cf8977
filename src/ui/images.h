// The eleven small images shared by the change lists and the project tree,
// drawn in code so they stay crisp at any scale.
#pragma once

#include <QIcon>

namespace brimlow {

inline constexpr int ImageCount = 11;

// Image `index` (0-10): 0 page with a green check, 1 page with a red "!", 2 page
// with a blue arrow down, 3 page with red rays and a green check, 4 page with a
// red cross, 5-9 the same marks on a yellow folder, 10 a red "no" sign.
QIcon BrimlowImage(int index);

// The image index a row shows for a base index: folders show base + 5 for the
// bases 0-4.
int DirImageIndex(int baseIndex, bool isFolder);

}  // namespace brimlow
