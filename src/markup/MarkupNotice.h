// How the renderer tells its owner about the pointer: a callback run synchronously, so that the
// owner has acted before the renderer's call returns.
//
// The display control takes the hover notice (the new hovered link number, or -2 when the
// pointer is over no link) and turns the link notice (the message link's msg text, a GBK
// string) into its link signal. A notice without a callback goes nowhere.
#pragma once

#include <functional>
#include <string>

namespace vocabrix {

using HoverNotice = std::function<void(int hovered_link)>;
using LinkNotice = std::function<void(const std::string& text)>;

}  // namespace vocabrix
