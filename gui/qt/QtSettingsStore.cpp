/*
 * Keeps named integers, texts and paths in one user's QSettings. Open() must succeed first: before
 * it, after a failure and after Close() there is no settings object, so reads give nothing and
 * writes return false. Texts and paths are both stored as strings and differ only in how their
 * bytes are converted on the way in and out.
 */
#include "gui/qt/QtSettingsStore.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <QFile>

#include "gui/qt/EditorText.h"

TQtSettingsStore::TQtSettingsStore(QString organization, QString application)
    : organization_(std::move(organization)), application_(std::move(application)) {}

bool TQtSettingsStore::Open() {
    settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            organization_, application_);
    // Only this user's values count, never system-wide defaults.
    settings_->setFallbacksEnabled(false);
    // On systems that keep settings in files the name is an absolute path starting with a slash; a
    // registry path does not.
    if (settings_->format() == QSettings::NativeFormat && !settings_->fileName().startsWith(u'/')) {
        // The registry: touching the key opens it, creating it when it is missing.
        settings_->childKeys();
        if (settings_->status() == QSettings::NoError) return true;
        settings_.reset();
        return false;
    }
    // A file: created empty when missing, so that the first run leaves a store behind.
    namespace fs = std::filesystem;
    const fs::path file(QFile::encodeName(settings_->fileName()).toStdString());
    std::error_code error;
    // Errors come back in the type instead of being thrown; a directory or a failed query matches
    // neither branch and ends in the failure below.
    const fs::file_type type = fs::status(file, error).type();
    if (type == fs::file_type::not_found) {
        // Sets error afresh, so the test below sees this call's outcome and not what the status
        // query left.
        fs::create_directories(file.parent_path(), error);
        QFile created(settings_->fileName());
        // NewOnly refuses a file that has appeared since the query, so values just written by
        // another process are not wiped; Open() then fails.
        if (!error && created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
    } else if (type == fs::file_type::regular) {
        return true;
    }
    settings_.reset();
    return false;
}

std::optional<std::int32_t> TQtSettingsStore::ReadInteger(std::string_view name) {
    const QString key = FromCp1252(name);
    if (!settings_ || !settings_->contains(key)) return std::nullopt;
    bool ok = false;
    const int value = settings_->value(key).toInt(&ok);
    // A stored "42" reads as 42, while "abc" or a number too large for an int counts as missing.
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

std::optional<QString> TQtSettingsStore::Read(std::string_view name) {
    const QString key = FromCp1252(name);
    if (!settings_ || !settings_->contains(key)) return std::nullopt;
    const QVariant value = settings_->value(key);
    // A number or a list is refused, not turned into text.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

std::optional<std::string> TQtSettingsStore::ReadText(std::string_view name) {
    const std::optional<QString> value = Read(name);
    return value ? std::optional<std::string>(ToCp1252(*value)) : std::nullopt;
}

std::optional<std::string> TQtSettingsStore::ReadPath(std::string_view name) {
    const std::optional<QString> value = Read(name);
    return value ? std::optional<std::string>(NativePathOf(*value)) : std::nullopt;
}

bool TQtSettingsStore::Write(std::string_view name, const QVariant& value) {
    if (!settings_) return false;
    settings_->setValue(FromCp1252(name), value);
    // setValue() alone may stay in memory; syncing now lets the status tell whether this write
    // reached the store.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool TQtSettingsStore::WriteInteger(std::string_view name, std::int32_t value) {
    return Write(name, QVariant(static_cast<int>(value)));
}

bool TQtSettingsStore::WriteText(std::string_view name, std::string_view value) {
    return Write(name, QVariant(FromCp1252(value)));
}

bool TQtSettingsStore::WritePath(std::string_view name, std::string_view nativePath) {
    return Write(name, QVariant(PathText(nativePath)));
}

void TQtSettingsStore::Close() {
    // Open() may be called again afterwards.
    settings_.reset();
}
