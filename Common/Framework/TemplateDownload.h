#pragma once

// The download of a shipped import template: the user picks where a copy of
// it goes, and is told how that went.

#include <QString>

#include <cstdint>

// Copies the template to the .xls file the user chooses in the save dialog
// (proposed: fileName), overwriting one that is not in use, and tells the
// user the outcome. 0 when copied or when the user cancelled; -1 when the
// template is missing or the copy could not be written.
int32_t DownloadTemplateFile(const QString& templet, const QString& fileName);
