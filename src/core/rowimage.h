// The indexes of the eleven row images of the change lists and the project tree
// (drawn by the window, ui/images.h), named by what a row showing them stands for.
#pragma once

namespace brimlow {

// Base images of the change lists; a folder shows its base plus FolderImageOffset
// for the bases ImgUpload to ImgDeleteLocal (DirImageIndex).
inline constexpr int ImgNone = -1;  // the item is in neither list
// A page with a green check: a local change to upload.
inline constexpr int ImgUpload = 0;
// A page with a red "!": a conflict, nothing is done.
inline constexpr int ImgConflict = 1;
// A page with a blue arrow down: to take from the repository, or to remove there.
inline constexpr int ImgFromRepository = 2;
// A page with red rays and a green check: a new local item.
inline constexpr int ImgNewLocal = 3;
// A page with a red cross: to delete locally.
inline constexpr int ImgDeleteLocal = 4;
// The images 5 to 9 show the marks of 0 to 4 on a yellow folder.
inline constexpr int FolderImageOffset = 5;
// A red "no" sign: deleted locally, file or folder alike.
inline constexpr int ImgDeletedLocally = 10;
inline constexpr int ImageCount = 11;

// The project tree's images.
inline constexpr int ImgFile = ImgUpload;
inline constexpr int ImgFolder = ImgUpload + FolderImageOffset;

}  // namespace brimlow
