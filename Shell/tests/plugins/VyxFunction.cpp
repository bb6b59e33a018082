// A portable platform's function library for the migration's tests: the
// version and the user-data folder come from the variables
// BREVIK_TEST_VYX_VERSION and BREVIK_TEST_VYX_USERDATA.

#include <cstdlib>
#include <cstring>

namespace {

int Answer(const char* variable, const char* key, char* buffer) {
  const char* value = std::getenv(variable);
  if (!value) return 1;
  std::strcpy(buffer, key);
  std::strcat(buffer, value);
  return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int GetVyxVersion(const char*, char* buffer) {
  return Answer("BREVIK_TEST_VYX_VERSION", "Version=", buffer);
}

extern "C" __attribute__((visibility("default"))) int GetVyxUserDataPath(const char*, char* buffer) {
  return Answer("BREVIK_TEST_VYX_USERDATA", "UserDataPath=", buffer);
}
