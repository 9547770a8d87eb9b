#pragma once

#include "data/logic/Release.h"

namespace shell {

// The release and the program's name live in the data layer, where every subsystem reads them.
using data::ApplicationTitle;
using data::Release;

} // namespace shell
