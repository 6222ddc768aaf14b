// The resource library's only code is the image list of CMakeLists.txt; this file gives the
// static library an object of its own.
#include "resources/ResourceIds.h"
