// The settings store on Qt: QSettings' native per-user store of an organisation and
// application (a file under ~/.config here, the registry on Windows).
#pragma once

#include <memory>

#include <QSettings>
#include <QString>

#include "window/SettingsStore.h"

class TQtSettingsStore : public TSettingsStore {
public:
    TQtSettingsStore(QString organization, QString application);

    bool Open() override;
    std::optional<std::int32_t> ReadInteger(std::string_view name) override;
    std::optional<std::string> ReadText(std::string_view name) override;
    bool WriteInteger(std::string_view name, std::int32_t value) override;
    bool WriteText(std::string_view name, std::string_view value) override;
    std::optional<std::string> ReadPath(std::string_view name) override;
    bool WritePath(std::string_view name, std::string_view nativePath) override;
    void Close() override;

private:
    std::optional<QString> Read(std::string_view name);
    bool Write(std::string_view name, const QVariant& value);
    QString organization_, application_;
    std::unique_ptr<QSettings> settings_;
};
