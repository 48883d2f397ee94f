#include "install/running_mark.h"

namespace tamarek::install {

RunningMark::RunningMark() = default;
RunningMark::~RunningMark() = default;

}  // namespace tamarek::install
