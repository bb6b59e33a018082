#pragma once

// What the declaration managers say of their actions on a record: the line
// of the operation log, and the refusal of an action the record's state
// does not offer.

#include "f_Kel_DeclareInfoIntf.h"

#include <QString>

class IErrorInfo;

// Writes "ID[..]税号[..]登记序号[..]所得月份[..]报表类别[<category>]：<action>"
// to the operation log, the numbers from the current withholding agent.
void WriteDeclareOperLog(IKel_DeclareInfo& info, const QString& category, const QString& action);

// Adds the refusal to the error list and logs the record's marks with the
// action refused and the actions it offers.
void RefuseDeclareAction(IErrorInfo& errors, IKel_DeclareInfo& info, TDeclareAction action, TDeclareActions allowed,
                         const QString& refusal);
