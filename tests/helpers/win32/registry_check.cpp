// A helper of the end-to-end tests for the registry store, run under wine:
//   registry_check rollback      a failing third write puts the first two back; prints the verdict
//   registry_check write MARK    stores MARK under all three keys, slowly, as one set
//   registry_check volatile      makes the application's key volatile, so that saves fail
// Exits 0 when the check held.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "surface/win32/registry_settings.h"

namespace {

using quorex::win32::RegistrySettings;

constexpr char kKey[] = "Software\\Quorex\\Options";

std::optional<std::string> Value(const char* name) {
  return RegistrySettings().Read("Quorex", "Options", name);
}

LONG WINAPI FailOnLineWidth(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                            DWORD size) {
  if (std::strcmp(name, "LineWidth") == 0) return ERROR_ACCESS_DENIED;
  return RegSetValueExA(key, name, reserved, type, data, size);
}

// Each write waits a little first, so that two unserialised writers would interleave.
LONG WINAPI SlowWrite(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                      DWORD size) {
  Sleep(20);
  return RegSetValueExA(key, name, reserved, type, data, size);
}

int Rollback() {
  RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  RegSetValueExA(key, "Action", 0, REG_SZ, reinterpret_cast<const BYTE*>("2"), 2);
  const DWORD width = 3;  // another type: it must come back as it was
  RegSetValueExA(key, "LineWidth", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&width), 4);
  RegCloseKey(key);

  const std::optional<std::string> failure = RegistrySettings(&FailOnLineWidth)
      .Write("Quorex", "Options", {{"Action", "5"}, {"LineCount", "40"}, {"LineWidth", "7"}});
  std::printf("reported: %s\n", failure ? failure->c_str() : "(success)");
  DWORD type = 0, stored = 0, size = sizeof stored;
  RegGetValueA(HKEY_CURRENT_USER, kKey, "LineWidth", RRF_RT_ANY, &type, &stored, &size);
  const bool held = failure &&
                    failure->find("HKEY_CURRENT_USER\\Software\\Quorex\\Options\\LineWidth: ") == 0 &&
                    failure->size() > std::strlen("HKEY_CURRENT_USER\\Software\\Quorex\\Options\\LineWidth: ") &&
                    Value("Action") == "2" && !Value("LineCount") && type == REG_DWORD &&
                    stored == 3;
  std::printf("Action %s, LineCount %s, LineWidth type %lu value %lu: %s\n",
              Value("Action").value_or("(absent)").c_str(),
              Value("LineCount").value_or("(absent)").c_str(), type, stored,
              held ? "put back" : "NOT put back");
  return held ? 0 : 1;
}

int Write(const std::string& mark) {
  const std::optional<std::string> failure = RegistrySettings(&SlowWrite)
      .Write("Quorex", "Options", {{"Action", mark}, {"LineCount", mark}, {"LineWidth", mark}});
  if (failure) std::printf("%s\n", failure->c_str());
  return failure ? 1 : 0;
}

// A stable key cannot be created below a volatile one.
int MakeVolatile() {
  RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Quorex");
  HKEY key = nullptr;
  const LONG made = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quorex", 0, nullptr,
                                    REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (made == ERROR_SUCCESS) RegCloseKey(key);
  return made == ERROR_SUCCESS ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "rollback") return Rollback();
  if (command == "write" && argc > 2) return Write(argv[2]);
  if (command == "volatile") return MakeVolatile();
  std::printf("usage: registry_check rollback | write MARK | volatile\n");
  return 2;
}
