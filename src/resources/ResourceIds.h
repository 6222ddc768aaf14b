// Numeric ids of the program's own bitmaps and icons. Each is an image in images/ listed in
// CMakeLists.txt under the name the loaders of platform/raster/GdiResource.h look for
// (":/res/icon/<id>.png", ":/res/bitmap/<id>.png"). images/ is drawn by make_images.py.
// Icons and bitmaps are separate id spaces: icon 135 and skin bitmap 135 are different images.
#pragma once

namespace vocabrix {

inline constexpr int IDI_VOCABRIX = 128;      // the program and its tray icon (32 x 32)
inline constexpr int IDI_WORD_LIBRARY = 131;  // 16 x 16 word library tab: an open book
inline constexpr int IDI_SPONSOR = 132;       // 16 x 16 sponsor tab: a heart
inline constexpr int IDI_STUDY = 133;         // 16 x 16 study tab: a word card and a pencil
inline constexpr int IDI_FIRST_PAGE = 135;    // 16 x 16 page arrows
inline constexpr int IDI_LAST_PAGE = 136;
inline constexpr int IDI_NEXT_PAGE = 137;
inline constexpr int IDI_PREV_PAGE = 138;
inline constexpr int IDI_SPEAKER = 139;       // 16 x 16
inline constexpr int IDI_HIDE_TO_TRAY = 141;  // 16 x 16 a chevron down onto a bar
inline constexpr int IDI_TICKED = 145;        // 16 x 16 ticked box
inline constexpr int IDI_UNTICKED = 146;      // the same box empty
inline constexpr int IDI_TEXT_PAGE = 147;     // a page of text
inline constexpr int IDI_OPEN_FOLDER = 148;   // an open folder

// The main window's skin: corners drawn once, edges tiled. Magenta pixels in the corners' outer
// 5 x 5 squares are cut out of the window's shape.
inline constexpr int IDB_SKIN_BOTTOM = 132;        // 16 x 26 bottom edge, under the tab buttons
inline constexpr int IDB_SKIN_BOTTOM_LEFT = 133;   // 30 x 26
inline constexpr int IDB_SKIN_BOTTOM_RIGHT = 134;  // 30 x 26
inline constexpr int IDB_SKIN_LEFT = 135;          // 6 x 16 left edge
inline constexpr int IDB_SKIN_RIGHT = 136;         // 6 x 16 right edge
inline constexpr int IDB_SKIN_TOP = 138;           // 16 x 30 top edge, behind the caption
inline constexpr int IDB_SKIN_TOP_LEFT = 139;      // 30 x 30
inline constexpr int IDB_SKIN_TOP_RIGHT = 140;     // 30 x 30, with a well for the hide button
inline constexpr int IDB_SEARCH_BOX = 143;         // 168 x 24 background of the search box
inline constexpr int IDB_ABOUT = 155;              // 300 x 100 picture of the About box

// Dialogs. Their layouts are built in code by the window classes (Qt widgets); the ids name
// them where the program's windows refer to one another.
inline constexpr int IDD_MAIN = 102;          // the skinned main window (CMainDlg)
inline constexpr int IDD_WORD_LIBRARY = 134;  // the word library view, a child of the main window
inline constexpr int IDD_STUDY = 144;         // the study view, a child of the main window
inline constexpr int IDD_ARCHIVES = 149;      // the study archive manager
inline constexpr int IDD_ABOUT = 151;         // the About box (CAboutDlg)

}  // namespace vocabrix
