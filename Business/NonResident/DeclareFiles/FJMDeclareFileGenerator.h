#pragma once

// The report-file generator as the declaration manager uses it: one
// generator per operation, reading the client's own data.

#include "Business/NonResident/Declare/DeclareFileGeneratorIntf.h"

std::unique_ptr<IFJMDeclareFileGenerator> NewFJMDeclareFileGenerator();
