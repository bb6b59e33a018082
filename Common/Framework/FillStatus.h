#pragma once

#include <QString>

// Names of the fill states of a schedule: 1 "未填写", 2 "已填写", 3 "待完善",
// 4 "无需填写", any other value "全部".
QString FillStatusName(int state);
// Names of the fill states of a reduction schedule: 1 "未填写", 2 "已填写",
// 3 "填写不完整", any other value empty text.
QString JMFillStatusName(int state);
