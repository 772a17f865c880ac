/*
 * Keeps short named string settings either in a map (MemorySettingsStore) or through a QSettings
 * object (QtSettingsStore). QtSettingsStore uses the per-user native location or an INI file given
 * by path. Both stores store values at any length, but their reads treat a value longer than
 * kMaxValueLength as absent.
 */
#include "platform/SettingsStore.h"

#include <QSettings>
#include <QString>

namespace ns {

namespace {
constexpr std::size_t kMaxValueLength = 255;
std::string joinKey(const std::string& subkey, const std::string& name) {
    return subkey + "\\" + name;
}
} // namespace

std::optional<std::string> MemorySettingsStore::read(const std::string& subkey, const std::string& name) {
    auto it = values.find(joinKey(subkey, name));
    // A 256-character value is kept by write but read back as std::nullopt; 255 characters still
    // come back.
    if (it == values.end() || it->second.size() > kMaxValueLength) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::write(const std::string& subkey, const std::string& name,
                                const std::string& value) {
    // Writing the same subkey and name again replaces the earlier value.
    values[joinKey(subkey, name)] = value;
}

bool MemorySettingsStore::has(const std::string& subkey, const std::string& name) const {
    // has ignores the length limit, so it can be true where read gives nothing.
    return values.count(joinKey(subkey, name)) != 0;
}

struct QtSettingsStore::Impl {
    QSettings settings;
    // The organisation and application names choose the per-user native location that QSettings
    // uses.
    Impl() : settings(QSettings::NativeFormat, QSettings::UserScope, "Greyheron", "Nodesmith") {}
    explicit Impl(const std::string& file) : settings(QString::fromStdString(file), QSettings::IniFormat) {}
};

QtSettingsStore::QtSettingsStore() : impl_(std::make_unique<Impl>()) {}
QtSettingsStore::QtSettingsStore(const std::string& iniFile) : impl_(std::make_unique<Impl>(iniFile)) {}
QtSettingsStore::~QtSettingsStore() = default;

std::optional<std::string> QtSettingsStore::read(const std::string& subkey, const std::string& name) {
    // QSettings groups keys with '/', so subkey "View" with name "zoom" becomes the key View/zoom.
    QString key = QString::fromStdString(subkey + "/" + name);
    QVariant value = impl_->settings.value(key);
    if (!value.isValid()) return std::nullopt;
    std::string text = value.toString().toStdString();
    if (text.size() > kMaxValueLength) return std::nullopt;
    return text;
}

void QtSettingsStore::write(const std::string& subkey, const std::string& name, const std::string& value) {
    impl_->settings.setValue(QString::fromStdString(subkey + "/" + name), QString::fromStdString(value));
    // sync after each write puts the value into permanent storage at once, rather than when the
    // QSettings object is destroyed.
    impl_->settings.sync();
}

} // namespace ns
