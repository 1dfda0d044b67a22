// The Windows settings store: HKEY_CURRENT_USER\Software\<application>\<section>, string values.
#pragma once

#include <windows.h>

#include "surface/services.h"

namespace quorex::win32 {

class RegistrySettings final : public SettingsStore {
 public:
  // The registry's value write; a test helper passes one that fails where it chooses.
  using SetValue = LONG(WINAPI*)(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD);
  explicit RegistrySettings(SetValue setValue = &RegSetValueExA) : setValue_(setValue) {}

  std::optional<std::string> Read(const std::string& application, const std::string& section,
                                  const std::string& key) override;
  // The texts are written one after another while a mutex shared by every Quorex process is
  // held; when one fails, those written before it get their old values (or absence) back.
  std::optional<std::string> Write(const std::string& application, const std::string& section,
                                   const std::vector<SettingText>& texts) override;

 private:
  SetValue setValue_;
};

}  // namespace quorex::win32
