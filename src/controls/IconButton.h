// CIconButton: the flat image push button of the word library view, the study view and the
// skinned main window. It shows an icon (3 px from the left beside its caption, or centred when
// there is no caption) and its caption; no frame at rest, a thin raised frame while the pointer
// is over it ("hot"), a thin sunken frame while pressed, and the focus frame inside while it has
// the keyboard focus. Hot or pressed, it shows its hot icon
// and hot text colour. It can act as a check box (checked draws as pressed) and can paint a saved
// copy of its parent's pixels instead of a face of its own.
//
// Contract. The button owns both icons, whatever their origin: SetIconHandles takes ownership of
// the handles it is given (even when it refuses them), and replacing the icons or destroying the
// button destroys them. It owns its parent-background snapshot and its back buffer; it does not
// own its font (SetFont). Qt's own checkable machinery stays off: the check-box state is the
// button's own `checked` value (SetChecked, IsChecked). The button tells its owner of a click
// with Qt's clicked() signal, which works in any layout or container; the button
// takes the focus and, in check-box mode, toggles before the owner's slots run. It paints once per
// paint event through the raster layer into its back buffer, so QWidget::render and grab() work
// offscreen; its frames take the system colours at each paint, so the repaint Qt gives a palette
// or style change shows a new scheme. Results of the setters are Result values.
// User-interface thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QSize>
#include <QString>

#include "platform/desktop/WindowStyles.h"
#include "platform/raster/Gdi.h"
#include "platform/raster/GdiIcon.h"

namespace vocabrix {

// Owner-draw item state bits of DRAWITEMSTRUCT::itemState.
inline constexpr unsigned ODS_SELECTED = 0x0001;
inline constexpr unsigned ODS_DISABLED = 0x0004;
inline constexpr unsigned ODS_FOCUS = 0x0010;

// What one paint of an owner-drawn control gets: the DC to draw into, the item rectangle (the
// whole control) and its state bits.
struct DRAWITEMSTRUCT {
  HDC hDC = nullptr;
  RECT rcItem;
  unsigned itemState = 0;
};

class CIconButton : public QAbstractButton {
 public:
  // Results of the setters.
  enum class Result : int {
    kOk = 0,
    kIconUnreadable = 1,      // the icon information of an icon could not be read
    kBadColorIndex = 3,       // a state colour index above 5
    kNoParentBackground = 5,  // not in parent-background mode, or no device context
  };

  // Indices of the state colour table.
  enum StateColor : BYTE {
    HotBack = 0,     // hot or pressed: DC background colour
    HotText = 1,     // hot or pressed: text colour
    NormalBack = 2,  // resting: DC background colour
    NormalText = 3,  // resting: text colour
    FocusBack = 4,   // focused, neither hot nor pressed: DC background colour
    FocusText = 5,   // focused, neither hot nor pressed: text colour
  };
  static constexpr int kStateColorCount = 6;

  // Resting icons derived from the hot icon instead of loaded or given.
  enum DerivedIcon : int {
    IconAutoGray = -2,    // a grayscale copy
    IconAutoDarker = -3,  // each channel at three quarters
  };

  // `style` is the button's window style as a dialog template or a creating owner gives it: a
  // type with bit 0x02 (BS_CHECKBOX, BS_AUTOCHECKBOX ...) makes a check button, BS_DEFPUSHBUTTON
  // a default button; the type then becomes BS_OWNERDRAW. WS_TABSTOP lets Tab reach the button,
  // WS_DISABLED makes it start disabled.
  explicit CIconButton(QWidget* parent = nullptr, WindowStyle style = BS_PUSHBUTTON | WS_TABSTOP);
  ~CIconButton() override;
  CIconButton(const CIconButton&) = delete;
  CIconButton& operator=(const CIconButton&) = delete;

  // ---- icons ----
  // Loads the hot icon resource `hot_id` at its own size; `resting_id` is 0 (no resting icon),
  // IconAutoGray, IconAutoDarker or a second icon resource. A missing resource means no icon.
  Result SetIcons(int hot_id, int resting_id);
  // Takes ownership of both icons and shows them (the previous ones are destroyed). A null hot
  // icon leaves the button without icons. kIconUnreadable, and no icons, when the information of
  // either cannot be read.
  Result SetIconHandles(HICON hot, HICON resting);
  Result SetIconHandles(HICON hot, DerivedIcon resting);
  // Width and height of the icon in a slot (0 the hot icon, 1 the resting icon); (0, 0) if none.
  SIZE IconSize(int slot) const;
  bool HasIcon(int slot) const;

  // ---- colours and frame ----
  Result SetStateColor(BYTE index, COLORREF colour, bool repaint);
  COLORREF StateColorAt(BYTE index) const;  // 0 for an index above 5
  void ResetStateColors(bool repaint);
  void SetFaceColor(COLORREF colour) { face_colour_ = colour; }
  COLORREF FaceColor() const { return face_colour_; }
  void SetBorderVisible(bool visible, bool repaint);

  // ---- tooltip ----
  // A null text does nothing; otherwise the tip shows `text` (GBK) while `activate` is set.
  void SetTipText(const char* text, bool activate);

  // ---- parent background ----
  // Paints a snapshot of the parent's pixels instead of the face from now on; a snapshot taken
  // before is discarded, and the next paint takes one from the parent unless CaptureBackground
  // gives one first.
  void UseParentBackground(bool repaint);
  // Takes the snapshot from `dc`, the parent's drawing, at the button's position in the parent.
  // kNoParentBackground (nothing done) outside parent-background mode or without a DC.
  Result CaptureBackground(HDC dc);

  // ---- check-box mode ----
  // In check-box mode checked = (state != 0); does nothing otherwise. Always kOk.
  Result SetChecked(int state, bool repaint);
  int IsChecked() const { return checked_; }

  // ---- window ----
  WindowStyle style() const { return style_; }
  void ModifyStyle(WindowStyle remove, WindowStyle add);
  bool IsCheckBoxMode() const { return check_box_mode_; }
  bool IsDefault() const { return default_; }
  bool IsHot() const { return hot_; }
  HFONT font() const { return font_; }
  // The caption's font, not owned (nullptr draws with the system font); repaints when `redraw`.
  void SetFont(HFONT font, bool redraw);
  // The caption as GBK bytes (the Qt text converted).
  const std::string& WindowText() const;

 protected:
  // One paint: the drawing states from the item state, the background (snapshot or face), the
  // frame, the icon, the caption and, while the button has the focus, the focus frame one pixel
  // inside its edge (controls/FocusFrame.h).
  virtual void DrawItem(const DRAWITEMSTRUCT& item);
  // Fills the item rectangle with the face colour.
  virtual void DrawFace(HDC dc, const RECT& rect);
  // The one-pixel sunken (pressed) or raised (hot) frame, when the frame flag is set.
  virtual void DrawFrame(HDC dc, const RECT& rect);
  // Places and draws the chosen icon; with a caption, moves the caption rectangle's left edge
  // past the icon.
  virtual void DrawIconImage(HDC dc, bool has_caption, const RECT& item, RECT& caption_rect,
                             bool pressed, bool disabled);
  // Draws the caption centred in the caption rectangle, in the colours of the state.
  virtual void DrawCaption(HDC dc, const std::string& caption, const RECT& item, RECT& caption_rect,
                           bool pressed, bool disabled);

  bool IsPressedState() const { return pressed_; }
  bool IsFocusedState() const { return focused_; }
  bool IsDisabledState() const { return disabled_; }

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct IconSlot {
    GdiOwner<HICON> icon;
    int width = 0;
    int height = 0;
  };
  // The saved parent pixels: a memory DC holding a bitmap of the button's size. The bitmap is
  // declared first, so that the DC lets go of it before it is deleted.
  struct Snapshot {
    Snapshot(HDC like, int width, int height);
    bool ok() const { return dc.ok(); }
    GdiOwner<HBITMAP> bitmap;
    SelectedDC dc;
  };

  Result StoreIcons(HICON hot, HICON resting, std::optional<DerivedIcon> derive);
  void ClearIcons();
  void ApplyStyle();
  void TrackHover(QPointF position, Qt::MouseButtons buttons);
  bool IsUnderPointer(QPoint position) const;
  void LeaveHot();
  void MoveFocusAway();
  void OnClicked();
  void DiscardSnapshot();
  // Takes the snapshot from `dc` at the button's position; it stays missing when it cannot be made.
  void TakeSnapshot(HDC dc, POINT at);
  void PaintSnapshot(const DRAWITEMSTRUCT& item);
  const IconSlot& ChosenIcon(bool pressed) const;

  // Layout and look.
  int image_margin_ = 3;
  int pressed_offset_x_ = 1;
  int pressed_offset_y_ = 1;
  COLORREF face_colour_ = 0;
  bool hot_ = false;
  bool parent_background_ = false;
  // Drawing states, set at each paint.
  bool pressed_ = false;
  bool focused_ = false;
  bool disabled_ = false;
  bool default_ = false;
  bool check_box_mode_ = false;
  bool frame_visible_ = true;
  COLORREF state_colours_[kStateColorCount] = {};
  std::unique_ptr<Snapshot> snapshot_;
  int checked_ = 0;
  IconSlot icons_[2];  // 0 the hot icon, 1 the resting icon

  WindowStyle style_ = 0;
  HFONT font_ = nullptr;  // not owned
  bool constructed_ = false;
  // The caption as GBK, converted again only when the Qt text changes.
  mutable QString caption_source_;
  mutable std::string caption_;
  std::unique_ptr<BackBuffer> buffer_;
  QSize buffer_size_;
};

}  // namespace vocabrix
