// The settings kept per user between runs: window position, section and folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSettings>

#include "app/mainwindow/TF.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens the settings store, creating it when missing, so that the first run leaves an
// empty store behind. Nothing when it can be neither opened nor created.
std::unique_ptr<QSettings> OpenSettings(const QString& organization, const QString& application) {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                organization, application);
    // Only this user's values count, never system-wide defaults.
    settings->setFallbacksEnabled(false);
#ifdef Q_OS_WIN
    // Touching the key opens it, creating it when it is missing.
    settings->childKeys();
    if (settings->status() != QSettings::NoError) return nullptr;
#else
    namespace fs = std::filesystem;
    const fs::path file(QFile::encodeName(settings->fileName()).toStdString());
    std::error_code error;
    const fs::file_type type = fs::status(file, error).type();
    if (type == fs::file_type::not_found) {
        fs::create_directories(file.parent_path(), error);
        QFile created(settings->fileName());
        if (error || !created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return nullptr;
    } else if (type != fs::file_type::regular) {
        return nullptr;
    }
#endif
    return settings;
}

// A value stored as another type than the one written counts as absent.
std::optional<int> IntegerValue(const QSettings& settings, const QString& name) {
    if (!settings.contains(name)) return std::nullopt;
    bool ok = false;
    const int value = settings.value(name).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QString> TextValue(const QSettings& settings, const QString& name) {
    if (!settings.contains(name)) return std::nullopt;
    const QVariant value = settings.value(name);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

} // namespace

void TF::LoadSettings() {
    const auto settings = OpenSettings(config_.settingsOrganization, config_.settingsApplication);
    if (!settings) return;
    QPoint position = pos();
    if (const auto top = IntegerValue(*settings, u"WinTop"_s)) position.setY(*top);
    if (const auto left = IntegerValue(*settings, u"WinLeft"_s)) position.setX(*left);
    move(position);
    if (const auto use = TextValue(*settings, u"Use"_s)) CBuse->setEditText(*use);
    if (const auto root = TextValue(*settings, u"Root"_s)) Eroot->setText(*root);
}

void TF::SaveSettings() {
    const auto settings = OpenSettings(config_.settingsOrganization, config_.settingsApplication);
    if (!settings) return;
    const std::pair<QString, QVariant> values[] = {
        {u"WinTop"_s, y()},
        {u"WinLeft"_s, x()},
        {u"Use"_s, CBuse->currentText()},
        {u"Root"_s, Eroot->text()},
    };
    // One value at a time, so that a failure names the value and stops the rest.
    for (const auto& [name, value] : values) {
        settings->setValue(name, value);
        settings->sync();
        if (settings->status() != QSettings::NoError) {
            ReportError(u"Failed to set data for '%1'"_s.arg(name));
            return;
        }
    }
}
