#include "shell/logic/Release.h"
