#pragma once
// Named string values by subkey and value name, under the program's own settings key.
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ns {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // Nothing when the value is missing, unreadable or longer than 255 characters.
    virtual std::optional<std::string> read(const std::string& subkey, const std::string& name) = 0;
    // Never fails from the caller's point of view.
    virtual void write(const std::string& subkey, const std::string& name, const std::string& value) = 0;
};

class MemorySettingsStore : public SettingsStore {
  public:
    std::optional<std::string> read(const std::string& subkey, const std::string& name) override;
    void write(const std::string& subkey, const std::string& name, const std::string& value) override;
    bool has(const std::string& subkey, const std::string& name) const;
    std::map<std::string, std::string> values; // "Subkey\\Name" -> value
};

// QSettings under organisation "Greyheron", application "Nodesmith" (the registry key
// HKEY_CURRENT_USER\Software\Greyheron\Nodesmith on Windows). A file path may be given instead,
// for tests and for the viewer's --settings option.
class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore();
    explicit QtSettingsStore(const std::string& iniFile);
    ~QtSettingsStore() override;
    // One store per QSettings: copying would share it.
    QtSettingsStore(const QtSettingsStore&) = delete;
    QtSettingsStore& operator=(const QtSettingsStore&) = delete;
    std::optional<std::string> read(const std::string& subkey, const std::string& name) override;
    void write(const std::string& subkey, const std::string& name, const std::string& value) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ns
