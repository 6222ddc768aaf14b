// Links, hover and animation steps: what the pointer is over, the notices that follow, opening
// and reporting links, and the frames of animated image strips.
#include <utility>

#include "markup/DocumentOpener.h"
#include "markup/MarkupRenderer.h"

namespace vocabrix {

int MarkupRenderer::HitTest(POINT point) const {
  for (std::size_t i = 0; i < hot_areas_.size(); ++i) {
    const RECT& r = hot_areas_[i].rect;
    // The right and bottom edges belong to the area.
    if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool MarkupRenderer::TrackPointer(POINT point) {
  const int hit = HitTest(point);
  if (hit < 0) {
    if (hovered_link_ != -2) {
      hovered_link_ = -2;
      if (hover_notice_) hover_notice_(-2);
    }
    return false;
  }
  // Copied first: the receiver may draw again, which replaces the hot areas.
  const HotArea& area = hot_areas_[static_cast<std::size_t>(hit)];
  const int number = area.link_number;
  const bool has_target = !area.target.empty();
  if (number != hovered_link_) {
    hovered_link_ = number;
    if (hover_notice_) hover_notice_(number);
  }
  return has_target;
}

void MarkupRenderer::ClickAt(POINT point) {
  const int hit = HitTest(point);
  if (hit < 0) return;
  const HotArea& area = hot_areas_[static_cast<std::size_t>(hit)];
  if (area.target.empty()) return;
  // The receiver reads the text during the call; it may draw again meanwhile.
  const std::string target = area.target;
  if (area.link_kind == LinkKind::Document) {
    OpenDocument(target);
  } else {
    if (link_notice_) link_notice_(target);
  }
}

bool MarkupRenderer::OpenDocument(std::string_view target) {
  return document_opener_ ? document_opener_(target) : OpenDocumentWithDesktop(target);
}

void MarkupRenderer::SetHoverNotify(HoverNotice notice) {
  hover_notice_ = std::move(notice);
}

void MarkupRenderer::SetLinkNotify(LinkNotice notice) {
  link_notice_ = std::move(notice);
}

bool MarkupRenderer::AdvanceAnimations() {
  bool changed = false;
  for (AnimationState& state : animations_) {
    if (state.frame_count <= 0) continue;
    if (++state.tick < state.period) continue;
    state.tick = 0;
    state.frame = state.frame + 1 >= state.frame_count ? 0 : state.frame + 1;
    changed = true;
  }
  return changed;
}

}  // namespace vocabrix
