#pragma once

// Pictures stored as resources of the library.

#include "Platform/UI/Graphic.h"

// Loads the resource of the given type into the picture, in the format the
// extension names (".png"); a missing resource raises.
void LoadPictureFromResource(TPicture* picture, const QString& name, const QString& resourceType,
                             const QString& extension);
