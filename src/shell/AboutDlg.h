// The About box: the program's picture across the top and six lines below it (the product name,
// an empty line, the version, the developer, the feedback address and the website's host).
// Modal, with a caption bar and close box and no buttons; the program touches nothing in it.
#pragma once

#include <string>

#include <QDialog>

namespace vocabrix {

inline constexpr char kAboutCaption[] = "关于【Vocabrix英语】";
inline constexpr char kProductName[] = "Vocabrix英语 1.2";

class CAboutDlg : public QDialog {
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  // The six lines, GBK, joined with "\n".
  static std::string AboutText();
};

}  // namespace vocabrix
