#pragma once

#include "StreamableComponent.h"

#include <QStringList>

// A readable listing of a record: its class name, then "Name = value" for its
// component name, every published property (stored or not) and every extra value.
QStringList DescribeComponent(const TStreamableComponent &component);

// One value as the listing shows it.
QString DescribeValue(const TStreamedValue &info, const TValue &value);
