#pragma once

// The pinyin-initial tables of the GBK code page, one three-letter entry per
// double-byte code position, in code order (f_ConverionPy reads them). They
// are generated at build time from the Unicode Han database's readings by
// tools/PinyinTableGenerator.cpp; the sizes here are the tables' own, so a
// generated table of another size does not compile.

// GB2312 first level: lead bytes B0-D7, trail bytes A1-FE.
extern const char InitialsLevel1[11280 + 1];
// GB2312 second level: lead bytes D8-F7, trail bytes A1-FE.
extern const char InitialsLevel2[9024 + 1];
// GBK/3, upper half: lead bytes 81-A0, trail bytes A1-FE.
extern const char InitialsGbkUpper[9024 + 1];
// GBK/3, lower half: lead bytes 81-A0, trail bytes 40-7E and 80-A0.
extern const char InitialsGbkLower[9216 + 1];
// GBK/4, lower half: lead bytes B0-FD, trail bytes 40-7E and 80-A0.
extern const char InitialsGbkExt[22464 + 1];
