/*
 * Makes a QTableWidget act as a grid whose row numbers count the header as row 0 when a fixed row
 * is on. The horizontal header stands for that row, and each row passed in is shifted by
 * fixed_rows_ before it reaches the table. The delegate and the header both paint through
 * PaintCell, which reads the shared look_ colours and fonts_ and draws texts from a cache of
 * prepared QStaticText. Cell writes go through WriteCell, which blocks model signals for word
 * cells and repaints itself. Mouse releases and a few keys leave as the gridClicked and gridKey
 * signals.
 */
#include "controls/GridCtrl.h"

#include <algorithm>
#include <cstring>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStaticText>
#include <QStyledItemDelegate>

#include "controls/FocusFrame.h"
#include "platform/raster/GbkQt.h"
#include "platform/raster/GdiScoped.h"
#include "platform/raster/QtColor.h"

namespace vocabrix {
namespace {

constexpr int kDataRole = Qt::UserRole;
// An item without this role reads as toInt 0, so storing index + 1 lets 0 mean the default font at
// index 0.
constexpr int kFontRole = Qt::UserRole + 1;  // index into the grid's fonts, plus one
constexpr int kTextMargin = 3;
constexpr int kDefaultRowHeight = 20;

// An empty QVariant means the cell has no colour of its own; PaintCell then uses the caller's fill
// and the getters report CLR_DEFAULT.
QVariant ColourValue(COLORREF c) {
  return c == CLR_DEFAULT ? QVariant() : QVariant(QBrush(ToQColor(c)));
}

// Any alpha the colour has is dropped.
COLORREF ToColorref(const QColor& c) {
  return RGB(c.red(), c.green(), c.blue());
}

}  // namespace

// Prepared cell texts. Shaping a text costs far more than drawing it, and a grid shows the same
// texts paint after paint (and keystroke after keystroke), so each text is cut to its width and
// shaped once, then drawn from here until the cache is full and starts again.
class GridTextCache {
 public:
  const QStaticText& Get(const QString& text, const QFont& font, int font_index, int width) {
    // The key is the text, a NUL, then the width and the font index as one 16-bit character each.
    // For example, "abc" at width 120 in font 1 gives "abc", U+0000, U+0078, U+0001.
    QString key = text;
    key.append(QChar(0)).append(QChar(static_cast<char16_t>(width & 0xFFFF)));
    key.append(QChar(static_cast<char16_t>(font_index & 0xFFFF)));
    auto it = texts_.constFind(key);
    if (it != texts_.constEnd()) return *it;
    // A full cache is emptied at once rather than trimmed. The returned reference holds only until
    // the next Get, which may insert or clear.
    if (texts_.size() >= kLimit) texts_.clear();
    // The text is cut to the width with an ellipsis before shaping, so the cached form is exactly
    // what fits.
    QStaticText prepared(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
    prepared.setTextFormat(Qt::PlainText);
    prepared.setPerformanceHint(QStaticText::AggressiveCaching);
    // The layout is done here, not at the first draw. Drawing must use the same font, which
    // PaintCell sets on the painter.
    prepared.prepare(QTransform(), font);
    return *texts_.insert(key, prepared);
  }

 private:
  static constexpr qsizetype kLimit = 4096;
  QHash<QString, QStaticText> texts_;
};

// What every cell is drawn with: its fill, its lines on the right and bottom edges as the grid
// line mode says, and one line of text, vertically centred and cut with an ellipsis.
void CGridCtrl::PaintCell(QPainter& painter, const QRect& rect, const CellData& cell, COLORREF fill,
                          bool centred) const {
  // A background stored in the cell overrides the fill the caller chose from look_.
  painter.fillRect(rect, cell.back.isValid() ? cell.back.value<QBrush>().color() : ToQColor(fill));
  const QColor line = ToQColor(look_.line);
  if (look_.lines & GVL_VERT) painter.fillRect(rect.right(), rect.top(), 1, rect.height(), line);
  if (look_.lines & GVL_HORZ) painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, line);
  const QString text = cell.text.toString();
  if (text.isEmpty()) return;
  // The text area loses the margin on each side, plus the last column and row, where the grid
  // lines are drawn.
  const QRect area = rect.adjusted(kTextMargin, 0, -kTextMargin - 1, -1);
  if (area.width() <= 0) return;
  // A font role of 0 (unset) or 1 both give fonts_[0]; a role of n gives fonts_[n - 1].
  const std::size_t font = cell.font > 0 ? static_cast<std::size_t>(cell.font - 1) : 0;
  const QStaticText& shown =
      text_cache_->Get(text, fonts_[font], static_cast<int>(font), area.width());
  const QSizeF size = shown.size();
  // For a 100-pixel area and a 40-pixel text, centred x is left + 30. Only the header asks for
  // centring.
  const int x =
      centred ? area.left() + (area.width() - static_cast<int>(size.width())) / 2 : area.left();
  const int y = area.top() + (area.height() - static_cast<int>(size.height())) / 2;
  painter.setPen(cell.fore.isValid() ? cell.fore.value<QBrush>().color() : QColor(Qt::black));
  painter.setFont(fonts_[font]);  // a prepared text is drawn in the painter's font
  painter.drawStaticText(x, y, shown);
}

// The word cells.
class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(CGridCtrl* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const CGridCtrl::Look& look = grid_->look();
    // Columns before look.fixed_columns take the fixed-column fill; the others take cell_back.
    const bool fixed = index.column() < look.fixed_columns;
    grid_->PaintCell(*painter, option.rect,
                     {index.data(Qt::BackgroundRole), index.data(Qt::DisplayRole),
                      index.data(Qt::ForegroundRole), index.data(kFontRole).toInt()},
                     fixed ? look.fixed_column_back : look.cell_back, false);
  }

 private:
  CGridCtrl* grid_;
};

// The fixed row: drawn like the cells (in the fixed-row background, texts centred) and
// reporting clicks as row 0.
class GridHeader : public QHeaderView {
 public:
  explicit GridHeader(CGridCtrl* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(0);
    setHighlightSections(false);
    setSectionsClickable(false);
    setFixedHeight(kDefaultRowHeight);
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    if (!rect.isValid()) return;
    const CGridCtrl::Look& look = grid_->look();
    const QTableWidgetItem* item = grid_->horizontalHeaderItem(logical);
    // Header sections over the fixed columns form the corner, so they take corner_back.
    const COLORREF fill = logical < look.fixed_columns ? look.corner_back : look.fixed_row_back;
    CGridCtrl::CellData cell;
    if (item != nullptr) {
      cell = {item->data(Qt::BackgroundRole), item->data(Qt::DisplayRole),
              item->data(Qt::ForegroundRole), item->data(kFontRole).toInt()};
    }
    painter->save();  // the header paints with the painter Qt passes on to the next section
    grid_->PaintCell(*painter, rect, cell, fill, true);
    painter->restore();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    // A click outside any section reports row -1, otherwise row 0, the fixed row. Notify drops
    // every button but left and right.
    const int column = logicalIndexAt(event->position().toPoint());
    grid_->Notify(event->button(), column < 0 ? -1 : 0, column);
    event->accept();
  }

 private:
  CGridCtrl* grid_;
};

// The defaults are white cells, grey fixed cells and grey lines in both directions.
CGridCtrl::CGridCtrl(QWidget* parent, unsigned id)
    : QTableWidget(parent),
      id_(id),
      look_{.cell_back = RGB(255, 255, 255),
            .fixed_row_back = RGB(192, 192, 192),
            .fixed_column_back = RGB(192, 192, 192),
            .corner_back = RGB(192, 192, 192),
            .line = RGB(192, 192, 192),
            .lines = GVL_BOTH,
            .fixed_columns = 0},
      text_cache_(std::make_unique<GridTextCache>()) {
  // default_font_ is what GetItemFont returns for a cell with no font of its own.
  default_font_.lfHeight = -12;
  default_font_.lfWeight = FW_NORMAL;
  default_font_.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(default_font_.lfFaceName, "宋体");
  // fonts_ and font_descriptions_ grow in step, so one index names the same font in both. Entry 0
  // is the default.
  setFont(fonts_.emplace_back([this] {
    GdiOwner<HFONT> font(CreateFontIndirect(&default_font_));
    return QtFont(font);
  }()));
  font_descriptions_.push_back(default_font_);

  // The header is installed before any other method runs, since most of them use header_ without a
  // check.
  header_ = new GridHeader(this);
  setHorizontalHeader(header_);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
  setItemDelegate(new GridDelegate(this));
  setShowGrid(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::StrongFocus);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Applies the frame for the starting ex_style_ without changing it.
  ModifyStyleEx(0, 0);
  SetGridBkColor(RGB(255, 255, 255));
}

CGridCtrl::~CGridCtrl() = default;

void CGridCtrl::SetRowCount(int rows) {
  // The count includes the fixed row. With a header, 10 rows make 9 table rows; 0 rows still make
  // 0.
  setRowCount(std::max(0, rows - fixed_rows_));
}

void CGridCtrl::SetColumnCount(int columns) {
  setColumnCount(std::max(0, columns));
}

void CGridCtrl::SetFixedRowCount(int rows) {
  // Any positive count means a single fixed row, because only the header can stand for one.
  const int fixed = rows > 0 ? 1 : 0;
  if (fixed == fixed_rows_) return;
  // The total is read before fixed_rows_ changes so that it is kept. Turning the header off turns
  // 9 table rows plus the header into 10 table rows, the new one empty. Turning it on drops the
  // last table row.
  const int total = GetRowCount();
  fixed_rows_ = fixed;
  header_->setVisible(fixed == 1);
  SetRowCount(total);
}

void CGridCtrl::SetFixedColumnCount(int columns) {
  look_.fixed_columns = std::max(0, columns);
  Invalidate();
}

int CGridCtrl::GetRowCount() const {
  return rowCount() + fixed_rows_;
}

void CGridCtrl::DeleteNonFixedRows() {
  // The header and its items, which make up the fixed row, stay.
  setRowCount(0);
}

void CGridCtrl::SetGridLines(GridLines lines) {
  look_.lines = lines;
  Invalidate();
}

void CGridCtrl::SetGridBkColor(COLORREF colour) {
  // The viewport's base colour shows wherever no cell is painted.
  QPalette p = viewport()->palette();
  p.setColor(QPalette::Base, ToQColor(colour));
  viewport()->setPalette(p);
  Invalidate();
}

void CGridCtrl::SetFixedCellBkColor(FixedCell which, COLORREF colour) {
  switch (which) {
    case FixedCell::kRow:
      look_.fixed_row_back = colour;
      break;
    case FixedCell::kColumn:
      look_.fixed_column_back = colour;
      break;
    case FixedCell::kCorner:
      look_.corner_back = colour;
      break;
  }
  Invalidate();
}

void CGridCtrl::EnableSelection(bool) {
  clearSelection();  // the grids never select: a view that switches selection off clears it
}
void CGridCtrl::SetEditable(bool) {}
void CGridCtrl::SetFrameFocusCell(bool) {}
void CGridCtrl::SetTrackFocusCell(bool) {}
void CGridCtrl::SetRowResize(bool) {}
void CGridCtrl::SetColumnResize(bool) {}

void CGridCtrl::ModifyStyleEx(WindowStyle remove, WindowStyle add) {
  // WS_EX_CLIENTEDGE takes precedence when both edge styles are set.
  ex_style_ = (ex_style_ & ~remove) | add;
  if (ex_style_ & WS_EX_CLIENTEDGE) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(2);
  } else if (ex_style_ & WS_EX_STATICEDGE) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
  } else {
    setFrameStyle(QFrame::NoFrame);
  }
}

void CGridCtrl::SetRowHeight(int row, int height) {
  height = std::max(0, height);
  // Row 0 with a fixed row means the header, whose height is set instead. Rows out of range are
  // ignored.
  if (row == 0 && fixed_rows_ == 1) {
    header_->setFixedHeight(height);
  } else if (row >= fixed_rows_ && row < GetRowCount()) {
    setRowHeight(row - fixed_rows_, height);
  }
}

int CGridCtrl::GetRowHeight(int row) const {
  // Rows out of range report 0.
  if (row == 0 && fixed_rows_ == 1) return header_->height();
  if (row >= fixed_rows_ && row < GetRowCount()) return rowHeight(row - fixed_rows_);
  return 0;
}

void CGridCtrl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= columnCount()) return;
  setColumnWidth(column, std::max(0, width));
}

int CGridCtrl::GetColumnWidth(int column) const {
  return column >= 0 && column < columnCount() ? columnWidth(column) : 0;
}

bool CGridCtrl::Contains(int row, int column) const {
  return row >= 0 && row < GetRowCount() && column >= 0 && column < columnCount();
}

QTableWidgetItem* CGridCtrl::Item(int row, int column) const {
  if (!Contains(row, column)) return nullptr;
  // Null when the cell has no item yet.
  return row < fixed_rows_ ? horizontalHeaderItem(column) : item(row - fixed_rows_, column);
}

void CGridCtrl::WriteCell(int row, int column, std::initializer_list<Role> roles) {
  if (!Contains(row, column)) return;
  QTableWidgetItem* cell = Item(row, column);
  // A missing item is made on the first write, and the table takes ownership of it once it is
  // attached.
  const bool fresh = cell == nullptr;
  if (fresh) cell = new QTableWidgetItem;
  if (row < fixed_rows_) {  // the header needs its own notices to repaint and size itself
    for (const Role& r : roles) cell->setData(r.role, r.value);
    // The header item is attached only after its data is set, so the header sizes and paints it
    // with all of that data.
    if (fresh) setHorizontalHeaderItem(column, cell);
    return;
  }
  // A word cell is written without the model's notices: each would take the whole view through
  // its change handling, which costs more than the write. The viewport is repainted instead.
  const QSignalBlocker quiet(model());
  for (const Role& r : roles) cell->setData(r.role, r.value);
  if (fresh) setItem(row - fixed_rows_, column, cell);
  // The model's notices were blocked, so the viewport must be repainted by hand or the change
  // would not show.
  viewport()->update();
}

void CGridCtrl::SetItemText(int row, int column, const std::string& gbk) {
  if (Contains(row, column)) WriteCell(row, column, {{Qt::DisplayRole, GbkToQString(gbk)}});
}

std::string CGridCtrl::GetItemText(int row, int column) const {
  const QTableWidgetItem* cell = Item(row, column);
  return cell != nullptr ? QStringToGbk(cell->text()) : std::string();
}

void CGridCtrl::SetItemBkColour(int row, int column, COLORREF colour) {
  WriteCell(row, column, {{Qt::BackgroundRole, ColourValue(colour)}});
}

COLORREF CGridCtrl::GetItemBkColour(int row, int column) const {
  const QTableWidgetItem* cell = Item(row, column);
  const QVariant v = cell != nullptr ? cell->data(Qt::BackgroundRole) : QVariant();
  // A cell without its own colour reports CLR_DEFAULT, and passing that value to the setter clears
  // the colour again.
  return v.isValid() ? ToColorref(v.value<QBrush>().color()) : CLR_DEFAULT;
}

void CGridCtrl::SetItemFgColour(int row, int column, COLORREF colour) {
  WriteCell(row, column, {{Qt::ForegroundRole, ColourValue(colour)}});
}

COLORREF CGridCtrl::GetItemFgColour(int row, int column) const {
  const QTableWidgetItem* cell = Item(row, column);
  const QVariant v = cell != nullptr ? cell->data(Qt::ForegroundRole) : QVariant();
  return v.isValid() ? ToColorref(v.value<QBrush>().color()) : CLR_DEFAULT;
}

int CGridCtrl::FontIndex(const LOGFONT& font) {
  LOGFONT key = font;
  // The last face byte is forced to NUL so the stored copy is always terminated.
  key.lfFaceName[LF_FACESIZE - 1] = '\0';
  // Descriptions are compared byte for byte over the whole structure; the first match is reused.
  for (std::size_t i = 0; i < font_descriptions_.size(); ++i) {
    if (std::memcmp(&font_descriptions_[i], &key, sizeof key) == 0) return static_cast<int>(i);
  }
  // A new font is appended to both lists. Fonts are never removed, so an index stored in a cell
  // stays valid.
  GdiOwner<HFONT> made(CreateFontIndirect(&key));
  font_descriptions_.push_back(key);
  fonts_.push_back(QtFont(made));
  return static_cast<int>(fonts_.size() - 1);
}

void CGridCtrl::SetItemFont(int row, int column, const LOGFONT& font) {
  if (!Contains(row, column)) return;
  const int index = FontIndex(font);
  // The font is stored twice: as index + 1 for PaintCell and GetItemFont, and as the QFont itself
  // under Qt::FontRole.
  WriteCell(row, column,
            {{kFontRole, index + 1}, {Qt::FontRole, fonts_[static_cast<std::size_t>(index)]}});
}

LOGFONT CGridCtrl::GetItemFont(int row, int column) const {
  const QTableWidgetItem* cell = Item(row, column);
  // No item, or no font role, gives -1, because toInt of an empty value is 0.
  const int index = cell != nullptr ? cell->data(kFontRole).toInt() - 1 : -1;
  return index >= 0 ? font_descriptions_[static_cast<std::size_t>(index)] : default_font_;
}

void CGridCtrl::SetItemData(int row, int column, std::intptr_t data) {
  // The value is kept as a 32-bit integer, and GetItemData returns it widened from that.
  WriteCell(row, column, {{kDataRole, static_cast<qint32>(data)}});
}

std::intptr_t CGridCtrl::GetItemData(int row, int column) const {
  const QTableWidgetItem* cell = Item(row, column);
  return cell != nullptr ? cell->data(kDataRole).toInt() : 0;
}

void CGridCtrl::RedrawCell(int row, int column) {
  if (!Contains(row, column)) return;
  if (row < fixed_rows_) {
    // A header section is repainted in the header viewport's coordinates, over its full height.
    header_->viewport()->update(header_->sectionViewportPosition(column), 0,
                                header_->sectionSize(column), header_->height());
  } else {
    viewport()->update(visualRect(model()->index(row - fixed_rows_, column)));
  }
}

void CGridCtrl::Invalidate() {
  viewport()->update();
  header_->viewport()->update();
}

void CGridCtrl::CellAt(QPoint point, int& row, int& column) const {
  // Both stay -1 when the point is on no cell.
  row = column = -1;
  // The point is in the grid's own coordinates, and the header sits inside them at header_->pos().
  if (header_->isVisible() && header_->geometry().contains(point)) {
    column = header_->logicalIndexAt(point - header_->pos());
    if (column >= 0) row = 0;
    return;
  }
  // indexAt works in viewport coordinates, so the point is mapped from the grid first.
  const QModelIndex index = indexAt(viewport()->mapFrom(this, point));
  if (!index.isValid()) return;
  row = index.row() + fixed_rows_;
  column = index.column();
}

QRect CGridCtrl::CellRect(int row, int column) const {
  if (!Contains(row, column)) return {};
  if (row < fixed_rows_) {
    // Both branches answer in grid coordinates, the same system CellAt takes.
    return QRect(header_->sectionViewportPosition(column), 0, header_->sectionSize(column),
                 header_->height())
        .translated(header_->pos());
  }
  return visualRect(model()->index(row - fixed_rows_, column)).translated(viewport()->pos());
}

void CGridCtrl::Notify(Qt::MouseButton button, int row, int column) {
  if (button == Qt::LeftButton || button == Qt::RightButton) emit gridClicked(row, column, button);
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
  // Other buttons go no further, not even to QTableWidget.
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) {
    // Rows are reported with the fixed row counted, so the first word row is 1 when the header is
    // shown.
    Notify(event->button(), index.row() + fixed_rows_, index.column());
  } else {
    Notify(event->button(), -1, -1);
  }
  event->accept();
}

}  // namespace vocabrix

namespace vocabrix {

void CGridCtrl::EnsureRowVisible(int row) {
  // The fixed row, rows out of range and a grid without columns are ignored; a word row needs a
  // column-0 index to scroll to.
  if (row < fixed_rows_ || row >= GetRowCount() || columnCount() == 0) return;
  // Only up and down: the columns stay where the learner has them.
  const int across = horizontalScrollBar()->value();
  scrollTo(model()->index(row - fixed_rows_, 0), QAbstractItemView::EnsureVisible);
  // Restoring the value undoes any sideways scroll that scrollTo made to reach column 0.
  horizontalScrollBar()->setValue(across);
}

std::optional<GridKey> CGridCtrl::KeyOf(const QKeyEvent& event) {
  // The keypad flag is masked, so the keypad's arrows and Enter count the same as the main keys.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  switch (event.key()) {
    case Qt::Key_Up:
      if (modifiers == Qt::NoModifier) return GridKey::kUp;
      break;
    case Qt::Key_Down:
      if (modifiers == Qt::NoModifier) return GridKey::kDown;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (modifiers == Qt::NoModifier) return GridKey::kSpeak;
      break;
    case Qt::Key_P:
      // Ctrl+P gives the same key as Return and Enter.
      if (modifiers == Qt::ControlModifier) return GridKey::kSpeak;
      break;
    default:
      break;
  }
  return std::nullopt;
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
  // A recognised key is consumed, so QTableWidget never moves its current cell on it; every other
  // key gets the table's usual handling.
  if (const std::optional<GridKey> key = KeyOf(*event)) {
    event->accept();
    emit gridKey(*key);
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void CGridCtrl::paintEvent(QPaintEvent* event) {
  QTableWidget::paintEvent(event);
  // The frame is drawn after the table, on the viewport, so it lies over the cells.
  if (!hasFocus()) return;
  QPainter painter(viewport());
  DrawFocusFrame(painter, viewport()->rect());
}

void CGridCtrl::focusInEvent(QFocusEvent* event) {
  QTableWidget::focusInEvent(event);
  // The repaint makes the focus frame appear or disappear.
  viewport()->update();
}

void CGridCtrl::focusOutEvent(QFocusEvent* event) {
  QTableWidget::focusOutEvent(event);
  viewport()->update();
}

}  // namespace vocabrix
