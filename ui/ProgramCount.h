// What the program's window counts with: the library's count and the steady clock. The window
// tests hand it counts and clocks of their own.
#pragma once

#include "ui/RunningCount.h"

CountTools ProgramCount();
