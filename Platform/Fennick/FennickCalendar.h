#pragma once

// The skinned package's calendar look-ups: the name of the public holiday or
// of the traditional festival that falls on a day, empty when none does.

#include "Platform/DateTime.h"
#include "Platform/PlatformExport.h"

#include <QString>

// The fixed-date public holidays: 元旦, 劳动节, 国庆节.
PLATFORM_API QString Holiday(TDateTime day);
// The festivals of the Chinese lunisolar calendar: 春节, 元宵节, 端午节,
// 七夕节, 中秋节, 重阳节, and 除夕 on the last day of the twelfth month.
PLATFORM_API QString GetLunarHolDay(TDateTime day);
