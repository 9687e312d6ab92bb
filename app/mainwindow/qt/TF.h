// The main window: the definition editor, the section and folder boxes, the five
// buttons that produce scripts, the key legend and the output memo.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "app/mainwindow/WindowConfig.h"
#include "definitions/SheetDefinition.h"
#include "scripts/OutputFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TClickLabel;

class TF : public QWidget {
    Q_OBJECT

public:
    explicit TF(TWindowConfig config, QWidget* parent = nullptr);
    ~TF() override;

    // The controls, in the order the window declares them.
    QPlainTextEdit* Mbild = nullptr;
    QPlainTextEdit* Mindata = nullptr;
    QLabel* Linput = nullptr;
    QComboBox* CBuse = nullptr;
    QLabel* Luse = nullptr;
    QPushButton* Bblad = nullptr;
    QPlainTextEdit* Mutdata = nullptr;
    TClickLabel* Lhelp = nullptr;
    QPushButton* Bkryss = nullptr;
    QPushButton* Bsave = nullptr;
    QPushButton* Bplot = nullptr;
    QLineEdit* Eroot = nullptr;
    QLabel* Lroot = nullptr;
    QLabel* Lscript = nullptr;
    QPushButton* Bnrurval = nullptr;

    // Whether the save script also plots; set by the two save buttons.
    bool PlotAfterSave = false;
    // The section last resolved by a generator; it keeps its values between requests.
    TSheetDefinition SheetDefinition;

    // Event handlers.
    void FormCreate();
    void FormDestroy();
    void FormHelp();
    void LhelpClick();
    void MindataExit();
    void CBuseEnter();
    void ChkDirExistChange();
    void ErootExit();
    void BbladClick();
    void BkryssClick();
    void BsaveClick();
    void BplotClick();
    void BnrurvalClick();

    void LoadSettings();
    void SaveSettings();
    void OpenHelpPage();
    void ApplyCaptions();

    // The definition file could not be read at creation: it is moved aside before the
    // editor's text is first written, so nothing of it is lost.
    bool DefinitionFileUnreadable() const { return definitionUnreadable_; }

    // The editor's text as the definition file holds it: Windows-1252, CR LF.
    std::string EditorDefinitionBytes() const;

private:
    void BuildLayout();
    void ConnectHandlers();
    void OnFocusChanged(QWidget* old, QWidget* now);
    void LoadDefinitionFile();
    bool MoveUnreadableDefinitionAside();
    TRequest GatherRequest() const;
    void RunGenerator(
        const std::function<std::optional<TScriptOutput>(const TRequest&, TSheetDefinition&)>&
            generator);
    void ShowOutput(const std::string& cp1252Text);
    // The one way errors reach the user: an error box under the application title.
    void ReportError(const QString& message);
    QString DefinitionPath() const;

    TWindowConfig config_;
    bool definitionUnreadable_ = false;
    QMetaObject::Connection focusConnection_;
    // The control of this window that has, or last had, the focus.
    QPointer<QWidget> focusedControl_;
};
