#pragma once

// The objects the host makes for the plug-ins: error lists, column
// descriptions, paging and item packages. Each constructor empties its
// output and leaves it empty when there is no factory or it refuses.

#include "ColumnInfo.h"
#include "ErrorInfo.h"
#include "ExportInfoIntf.h"
#include "PageInfo.h"

// The factory class names (as GUIDs) under which the host offers them.
inline constexpr TGUID kColumnInfosClass = IItems::IID;
inline constexpr TGUID kColumnInfoClass = IColumnInfo::IID;
inline constexpr TGUID kExportInfoClass = IExportInfo::IID;
inline constexpr TGUID kPageInfoClass = IPageInfo::IID;
inline constexpr TGUID kPagedItemsClass = IPagedItems::IID;

// Through the factory's routine "NewErrorInfo".
void CreateErrorInfo(IntfPtr<IErrorInfo>& errorInfo);
// Through the factory's CreateObject with the class names above.
void NewColumnInfos(IntfPtr<IColumnInfos>& columns);
void NewColumnInfo(IntfPtr<IColumnInfo>& column);
// An export description, empty.
void NewExportInfo(IntfPtr<IExportInfo>& exportInfo);
void NewPageInfo(IntfPtr<IPageInfo>& pageInfo);
void NewPagedItems(IntfPtr<IPagedItems>& pagedItems);
