// Numeric ids of the program's own bitmaps and icons. Each is an image in images/ listed in
// CMakeLists.txt under the name the loaders of platform/GdiResource.h look for
// (":/res/icon/<id>.png", ":/res/bitmap/<id>.png"). images/ is drawn by make_images.py.
#pragma once

namespace vocabrix {

inline constexpr int IDI_VOCABRIX = 128;    // the program (32 x 32)
inline constexpr int IDI_FIRST_PAGE = 135;  // 16 x 16 page arrows
inline constexpr int IDI_LAST_PAGE = 136;
inline constexpr int IDI_NEXT_PAGE = 137;
inline constexpr int IDI_PREV_PAGE = 138;
inline constexpr int IDI_SPEAKER = 139;      // 16 x 16
inline constexpr int IDB_SEARCH_BOX = 143;   // 200 x 24 background of the search box
inline constexpr int IDI_TICKED = 145;       // 16 x 16 ticked box
inline constexpr int IDI_UNTICKED = 146;     // the same box empty
inline constexpr int IDI_TEXT_PAGE = 147;    // a page of text
inline constexpr int IDI_OPEN_FOLDER = 148;  // an open folder

}  // namespace vocabrix
