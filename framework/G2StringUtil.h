// The number-path game's name for splitting a text at a separator (framework/StringUtil): the same class.
#pragma once

#include "framework/StringUtil.h"

using G2StringUtil = StringUtil;
