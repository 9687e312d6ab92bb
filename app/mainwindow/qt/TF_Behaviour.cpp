// What the window does: creation, the way definitions travel between the editor and
// the definition file, the section and folder boxes, the help page and the buttons.
#include <exception>
#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

#include "app/mainwindow/ClickLabel.h"
#include "app/mainwindow/EditorText.h"
#include "app/mainwindow/TF.h"
#include "app/oAppInfo.h"
#include "app/uLib/Cp1252.h"
#include "app/uLib/Platform.h"
#include "definitions/IniFile.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// System texts come in the native encoding: UTF-8 here, the ANSI code page on Windows.
std::string NativeToUtf8(const std::string& text) {
#ifdef Q_OS_WIN
    return Cp1252ToUtf8(text);
#else
    return text;
#endif
}

// A backslash on Windows, "/" here: the separator the folder box completes with.
bool EndsWithSeparator(const QString& folder) {
    return folder.endsWith(QChar::fromLatin1(PathSeparator()));
}

} // namespace

TF::TF(TWindowConfig config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
    BuildLayout();
    ConnectHandlers();
    FormCreate();
}

TF::~TF() {
    // Children are destroyed after this body; their focus changes must not reach us.
    QObject::disconnect(focusConnection_);
    FormDestroy();
}

void TF::ConnectHandlers() {
    focusConnection_ = connect(qApp, &QApplication::focusChanged, this, &TF::OnFocusChanged);
    connect(Lhelp, &TClickLabel::clicked, this, &TF::LhelpClick);
    connect(Eroot, &QLineEdit::textChanged, this, &TF::ChkDirExistChange);
    connect(Bblad, &QPushButton::clicked, this, &TF::BbladClick);
    connect(Bkryss, &QPushButton::clicked, this, &TF::BkryssClick);
    connect(Bsave, &QPushButton::clicked, this, &TF::BsaveClick);
    connect(Bplot, &QPushButton::clicked, this, &TF::BplotClick);
    connect(Bnrurval, &QPushButton::clicked, this, &TF::BnrurvalClick);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &TF::FormHelp);
}

// Enter and leave count only between controls of this window. The window losing the
// focus (to another program, a pop-up list or an error box) and getting it back is
// neither; a click into a control of the inactive window leaves the control that had
// the focus last, as it would have had the window been active.
void TF::OnFocusChanged(QWidget*, QWidget* now) {
    if (!now || now->window() != this) return;
    QWidget* const previous = focusedControl_;
    focusedControl_ = now;
    if (previous == now) return;
    if (previous == Mindata)
        MindataExit();
    else if (previous == Eroot)
        ErootExit();
    const auto inCBuse = [this](const QWidget* w) {
        return w && (w == CBuse || CBuse->isAncestorOf(w));
    };
    if (inCBuse(now) && !inCBuse(previous)) CBuseEnter();
}

void TF::FormCreate() {
    ApplyCaptions();
    if (AppInfo)
        setWindowTitle(FromCp1252(AppInfo->productName() + " v" + AppInfo->productVersion()));
    else
        setWindowTitle(u" v"_s);
    SheetDefinition.XlIsList = false;
    SheetDefinition.YlIsList = false;
    LoadSettings();
    LoadDefinitionFile();
}

void TF::FormDestroy() {
    SaveSettings();
}

void TF::FormHelp() {
    OpenHelpPage();
}

void TF::LhelpClick() {
    OpenHelpPage();
}

QString TF::DefinitionPath() const {
    return QFile::decodeName(QByteArray::fromStdString(config_.definitionFile));
}

void TF::LoadDefinitionFile() {
    namespace fs = std::filesystem;
    const std::string& path = config_.definitionFile;
    std::error_code error;
    const fs::file_status status = fs::status(fs::path(path), error);
    if (status.type() == fs::file_type::not_found) return;
    std::string reason; // Windows-1252, as the platform's file functions give it
    if (error) {
        // Whether a file is there cannot be told, so it is guarded like an unreadable one.
        reason = Utf8ToCp1252(NativeToUtf8(error.message()));
    } else if (status.type() != fs::file_type::regular) {
        return; // a folder, a pipe or a device: the examples stay
    } else {
        std::string contents;
        if (ReadWholeFile(path, contents, reason)) {
            Mindata->setPlainText(DefinitionBytesToEditorText(contents));
            return;
        }
    }
    // The examples stay in the editor; the file is moved aside before they replace it.
    definitionUnreadable_ = true;
    ReportError(QString::fromStdString(
        CannotOpenFileMessage(DefinitionPath().toStdString(), Cp1252ToUtf8(reason))));
}

std::string TF::EditorDefinitionBytes() const {
    return EditorTextToDefinitionBytes(ExactPlainText(*Mindata));
}

bool TF::MoveUnreadableDefinitionAside() {
    namespace fs = std::filesystem;
    const fs::path path(config_.definitionFile);
    std::error_code error;
    if (fs::symlink_status(path, error).type() == fs::file_type::not_found) return true;
    const fs::path aside(config_.definitionFile + ".unreadable-" + TimeStamp(config_.now()));
    // Renaming needs no read access to the file, and never replaces another file here.
    if (fs::exists(fs::symlink_status(aside, error)))
        error = std::make_error_code(std::errc::file_exists);
    else
        fs::rename(path, aside, error);
    const QString asideText = QFile::decodeName(QByteArray::fromStdString(aside.string()));
    if (error) {
        ReportError(u"Cannot move the unreadable file \"%1\" aside to \"%2\". %3"_s.arg(
            DefinitionPath(), asideText, QString::fromStdString(NativeToUtf8(error.message()))));
        return false;
    }
    config_.report(QMessageBox::Information,
                   u"The definition file \"%1\" could not be read when the program started, "
                   "so it has been kept as \"%2\". The definitions of the editor are now "
                   "saved in its place."_s.arg(DefinitionPath(), asideText));
    return true;
}

void TF::MindataExit() {
    if (definitionUnreadable_) {
        if (!MoveUnreadableDefinitionAside()) return;
        definitionUnreadable_ = false;
    }
    // The same atomic write as the output files, so a failure names the system's reason.
    std::string reason;
    if (!WriteFileAtomic(config_.definitionFile, EditorDefinitionBytes(), reason))
        ReportError(QString::fromStdString(
            CannotCreateFileMessage(DefinitionPath().toStdString(), Cp1252ToUtf8(reason))));
}

void TF::CBuseEnter() {
    const QString shown = CBuse->currentText();
    QStringList names;
    for (const std::string& name : TIniFile(config_.definitionFile).ReadSections())
        names << FromCp1252(name);
    CBuse->clear();
    CBuse->addItems(names);
    CBuse->setCurrentIndex(-1);
    CBuse->setEditText(shown);
}

void TF::ChkDirExistChange() {
    const bool exists = DirectoryExists(NativePath(ToCp1252(Eroot->text())));
    QPalette pal = Eroot->palette();
    pal.setColor(QPalette::Text,
                 exists ? QApplication::palette(Eroot).color(QPalette::Text) : QColor(255, 0, 0));
    Eroot->setPalette(pal);
}

void TF::ErootExit() {
    const QString folder = Eroot->text();
    if (!EndsWithSeparator(folder)) Eroot->setText(folder + QChar::fromLatin1(PathSeparator()));
}

void TF::OpenHelpPage() {
    Mutdata->clear();
    Mutdata->setPlainText(u"Linking help page, wait..."_s);
    if (config_.openUrl) config_.openUrl(config_.helpPageUrl);
}

TRequest TF::GatherRequest() const {
    TRequest request;
    request.section = ToCp1252(CBuse->currentText());
    request.folder = ToCp1252(Eroot->text());
    request.definitionFile = config_.definitionFile;
    request.now = config_.now();
    request.userName = CurrentUserName();
    if (AppInfo) {
        request.fileDescription = AppInfo->fileDescription();
        request.fileVersion = AppInfo->fileVersion();
    }
    request.dateTimeFormat = UserDateTimeFormat();
    request.decimalSeparator = UserDecimalSeparator();
    request.plotAfterSave = PlotAfterSave;
    return request;
}

void TF::ShowOutput(const std::string& cp1252Text) {
    Mutdata->setPlainText(OutputTextToMemoText(cp1252Text));
}

void TF::RunGenerator(
    const std::function<std::optional<TScriptOutput>(const TRequest&, TSheetDefinition&)>&
        generator) {
    try {
        const std::optional<TScriptOutput> output = generator(GatherRequest(), SheetDefinition);
        if (!output) return;
        WriteOutput(*output, [this](const std::string& text) { ShowOutput(text); });
    } catch (const std::bad_alloc&) {
        ReportError(u"Out of memory"_s);
    } catch (const std::exception& e) {
        ReportError(FromCp1252(e.what()));
    }
}

void TF::BbladClick() {
    RunGenerator([](const TRequest& r, TSheetDefinition& d) -> std::optional<TScriptOutput> {
        return MakeGridScript(r, d);
    });
}

void TF::BkryssClick() {
    RunGenerator([](const TRequest& r, TSheetDefinition& d) { return MakeCrossScript(r, d); });
}

void TF::BsaveClick() {
    PlotAfterSave = false;
    RunGenerator([](const TRequest& r, TSheetDefinition& d) -> std::optional<TScriptOutput> {
        return MakeSaveScript(r, d);
    });
}

void TF::BplotClick() {
    PlotAfterSave = true;
    RunGenerator([](const TRequest& r, TSheetDefinition& d) -> std::optional<TScriptOutput> {
        return MakeSaveScript(r, d);
    });
}

void TF::BnrurvalClick() {
    RunGenerator([](const TRequest& r, TSheetDefinition& d) -> std::optional<TScriptOutput> {
        return MakeNrUrvalText(r, d);
    });
}

void TF::ReportError(const QString& message) {
    const std::string text = WithFullStop(message.toStdString());
    if (config_.report) config_.report(QMessageBox::Critical, QString::fromStdString(text));
}
