// Settings in the registry: string values under HKEY_CURRENT_USER, written as one set.
#include "surface/win32/registry_settings.h"

#include <string>
#include <vector>

namespace quorex::win32 {
namespace {

// Held while a set is written, so that of two dialogs saving at once one whole set wins.
constexpr char kWriteMutex[] = "Local\\Quorex.SettingsWrite";
// A writer holds it for three registry writes; waiting longer means something is wrong.
constexpr DWORD kWriteWaitMs = 3000;

std::string KeyPath(const std::string& application, const std::string& section) {
  return "Software\\" + application + "\\" + section;
}

std::string SystemMessage(LONG error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length && text ? std::string(text, length) : std::string();
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(error) : message;
}

// A value as it was before a write: its type and bytes, or its absence.
struct OldValue {
  bool present = false;
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

OldValue Remember(HKEY key, const std::string& name) {
  OldValue old;
  DWORD size = 0;
  if (RegQueryValueExA(key, name.c_str(), nullptr, &old.type, nullptr, &size) != ERROR_SUCCESS) {
    return old;
  }
  old.bytes.resize(size);
  if (RegQueryValueExA(key, name.c_str(), nullptr, &old.type, old.bytes.data(), &size) ==
      ERROR_SUCCESS) {
    old.bytes.resize(size);
    old.present = true;
  }
  return old;
}

void PutBack(HKEY key, const std::string& name, const OldValue& old) {
  if (!old.present) {
    RegDeleteValueA(key, name.c_str());
    return;
  }
  RegSetValueExA(key, name.c_str(), 0, old.type, old.bytes.data(),
                 static_cast<DWORD>(old.bytes.size()));
}

class WriteLock {
 public:
  WriteLock() : mutex_(CreateMutexA(nullptr, FALSE, kWriteMutex)) {}
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  ~WriteLock() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
  }
  // An owner that ended without releasing it leaves it abandoned, which still serialises.
  bool Take() {
    if (!mutex_) return false;
    const DWORD waited = WaitForSingleObject(mutex_, kWriteWaitMs);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    return held_;
  }

 private:
  HANDLE mutex_;
  bool held_ = false;
};

}  // namespace

// Only string values count; another type, or a value that cannot be read, is absent.
std::optional<std::string> RegistrySettings::Read(const std::string& application,
                                                  const std::string& section,
                                                  const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(application, section).c_str(), 0, KEY_QUERY_VALUE,
                    &handle) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<std::string> result;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(handle, key.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    std::vector<char> buffer(size + 1, '\0');
    DWORD read = size;
    if (RegQueryValueExA(handle, key.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &read) == ERROR_SUCCESS &&
        type == REG_SZ) {
      // The stored bytes may lack their terminating zero; the buffer has one more.
      result = std::string(buffer.data(), strnlen(buffer.data(), read));
    }
  }
  RegCloseKey(handle);
  return result;
}

std::optional<std::string> RegistrySettings::Write(const std::string& application,
                                                   const std::string& section,
                                                   const std::vector<SettingText>& texts) {
  const std::string path = KeyPath(application, section);
  const std::string place = "HKEY_CURRENT_USER\\" + path;
  WriteLock lock;
  if (!lock.Take()) return place + ": another program is saving the settings";
  HKEY handle = nullptr;
  const LONG opened = RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &handle, nullptr);
  if (opened != ERROR_SUCCESS) return place + ": " + SystemMessage(opened);

  std::optional<std::string> failure;
  std::vector<OldValue> written;
  for (const SettingText& setting : texts) {
    OldValue old = Remember(handle, setting.key);
    const LONG set = setValue_(handle, setting.key.c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(setting.text.c_str()),
                               static_cast<DWORD>(setting.text.size() + 1));
    if (set != ERROR_SUCCESS) {
      failure = place + "\\" + setting.key + ": " + SystemMessage(set);
      break;
    }
    written.push_back(std::move(old));
  }
  // All or nothing: the values written before the one that failed get their old ones back.
  if (failure) {
    for (size_t i = written.size(); i-- > 0;) PutBack(handle, texts[i].key, written[i]);
  }
  RegCloseKey(handle);
  return failure;
}

}  // namespace quorex::win32
