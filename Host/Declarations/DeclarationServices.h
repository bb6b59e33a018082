#pragma once

// The host's declaration services of the reports this client does not fill
// (DeclarationServices.cpp): the classified-income category manager and the
// restricted-share-transfer declaration service.

// Enters both classes into the host's class table.
void RegisterDeclarationClasses();
