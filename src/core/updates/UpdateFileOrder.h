#pragma once

#include "NZOKUpdateFile.h"

#include <memory>
#include <vector>

// An owning list of listed update files.
using TNZOKUpdateFiles = std::vector<std::unique_ptr<TNZOKUpdateFile>>;

// Puts `files` in apply order: oldest date first (no date before every
// date); within one date by ascending kind, then, from the first fix package
// of that date to the date's end, by ascending fix index (other files carry
// -1, so they come before the fix packages). Every step is stable: equal
// entries keep their earlier order.
void SortInApplyOrder(TNZOKUpdateFiles &files);
