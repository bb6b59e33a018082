#include "KelResource.h"

#include "Platform/UI/Resources.h"

void LoadPictureFromResource(TPicture* picture, const QString& name, const QString& resourceType,
                             const QString& extension) {
  // Read from memory rather than through a temporary file beside the library.
  picture->LoadFromData(ResourceData(name, resourceType), extension);
}
