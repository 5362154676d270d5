#pragma once

#include "StreamableComponent.h"

#include <memory>

// A record of `type` in which every published property and extra value
// differs from its value after construction: integers beyond the 8, 16 and
// 32-bit ranges, Cyrillic texts short and long, full buffers with their
// declared lengths. For checking that other readers take what this one writes.
std::unique_ptr<TStreamableComponent> MakeSampleRecord(const TComponentClass &type);
