// Tables: grids of cells sized from their content, stretched, aligned, filled and framed.
#include "markup/MarkupRenderer.h"

namespace vocabrix {

SIZE MarkupRenderer::LayoutTable(std::string_view /*table*/, const RECT& /*rect*/) {
  return {};
}

}  // namespace vocabrix
