// The main window in Qt: widgets made from the layout table, events passed to the
// window model, which decides everything.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "gui/qt/QtSettingsStore.h"
#include "gui/qt/WindowConfig.h"
#include "window/WindowModel.h"
#include "window/WindowView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TClickLabel;
class TOutputMemo;

// The view is a private base: the model reaches the widgets through it, while other code uses the
// handlers or Model().
class TF : public QWidget, private TWindowView {
    Q_OBJECT

public:
    // Builds the widgets, connects them and only then runs FormCreate(), since the model's answers
    // go straight to the widgets.
    explicit TF(TWindowConfig config, QWidget* parent = nullptr);
    // Cuts the focus connection, then runs FormDestroy() while the widgets still exist.
    ~TF() override;

    // The controls, in the order the window declares them.
    QPlainTextEdit* Mbild = nullptr;
    QPlainTextEdit* Mindata = nullptr;
    QLabel* Linput = nullptr;
    QComboBox* CBuse = nullptr;
    QLabel* Luse = nullptr;
    QPushButton* Bblad = nullptr;
    TOutputMemo* Mutdata = nullptr;
    TClickLabel* Lhelp = nullptr;
    QPushButton* Bkryss = nullptr;
    QPushButton* Bsave = nullptr;
    QPushButton* Bplot = nullptr;
    QLineEdit* Eroot = nullptr;
    QLabel* Lroot = nullptr;
    QLabel* Lscript = nullptr;
    QPushButton* Bnrurval = nullptr;

    // The window's decisions and state (PlotAfterSave, the resolved section).
    TWindowModel& Model() { return model_; }

    // Event handlers.
    void FormCreate() { model_.FormCreate(); }
    // On false closeEvent() ignores the event and the window stays open.
    bool FormCloseQuery() { return model_.FormCloseQuery(); }
    void FormDestroy() { model_.FormDestroy(); }
    void FormHelp() { model_.FormHelp(); }
    void LhelpClick() { model_.LhelpClick(); }
    void MindataExit() { model_.MindataExit(); }
    void CBuseEnter() { model_.CBuseEnter(); }
    // Runs on each change of the folder box, SetFolderText() included, as textChanged does not
    // tell program from user.
    void ChkDirExistChange() { model_.ChkDirExistChange(); }
    void ErootExit() { model_.ErootExit(); }
    void BbladClick() { model_.BbladClick(); }
    void BkryssClick() { model_.BkryssClick(); }
    void BsaveClick() { model_.BsaveClick(); }
    void BplotClick() { model_.BplotClick(); }
    void BnrurvalClick() { model_.BnrurvalClick(); }

    void LoadSettings() { model_.LoadSettings(); }
    void SaveSettings() { model_.SaveSettings(); }
    void OpenHelpPage() { model_.OpenHelpPage(); }
    void ApplyCaptions() { model_.ApplyCaptions(); }
    // The picture of the last script produced.
    void MutdataPreview() { model_.PreviewLastOutput(); }

    bool DefinitionFileUnreadable() const { return model_.DefinitionFileUnreadable(); }
    // The editor's text as the definition file holds it: Windows-1252, CR LF.
    std::string EditorDefinitionBytes() const { return EditorText(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Watches the controls, the section box's text field and the editor's viewport; returning true
    // keeps the event from the widget.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void ConnectHandlers();
    void OnFocusChanged(QWidget* old, QWidget* now);
    QWidget* Control(TControl control) const;

    // TWindowView
    std::string EditorText() const override;
    void SetEditorText(std::string_view text) override;
    std::string SectionText() const override;
    void SetSectionText(std::string_view text) override;
    // Puts text, caret and selection back after the refill. A selection of 3 made backwards to
    // position 2 is set as start 5, length -3, which leaves the caret at 2.
    void SetSectionItems(const std::vector<std::string>& items) override;
    std::string FolderText() const override;
    void SetFolderText(std::string_view text) override;
    void SetFolderColour(TTextColour colour) override;
    void SetOutputText(std::string_view text) override;
    // SetOutputText() ends here too, with its text copied into a new shared string.
    void SetOutput(std::shared_ptr<const std::string> text) override;
    // Override cursors stack in Qt, so each true needs its own false.
    void SetBusy(bool busy) override;
    void SetSectionMark(TTextColour colour, std::string_view hint) override;
    void SetEditorFindings(const std::vector<TFinding>& findings) override;
    bool OpenFile(std::string_view nativePath) override;
    void SetCaption(TControl control, std::string_view caption, std::string_view hint) override;
    void SetWindowCaption(std::string_view caption) override;
    TWindowPosition WindowPosition() const override;
    void SetWindowPosition(TWindowPosition position) override;
    void ShowMessage(TMessageKind kind, std::string_view text) override;
    void OpenUrl(std::string_view url) override;

    // The order of these three matters: settings_ is made from config_, and model_ from both, so
    // each must be declared after what it uses.
    TWindowConfig config_;
    TQtSettingsStore settings_;
    TWindowModel model_;
    // Indexed by TControl. BuildLayout() must fill each slot, because ConnectHandlers() installs a
    // filter on each without testing for null.
    std::array<QWidget*, ControlCount> controls_{};
    // Line (1-based) -> the findings on it, for the editor's tooltips.
    std::map<std::size_t, QString> findingsByLine_;
    // Kept so that the destructor can cut it: the child widgets go after its body, and their focus
    // changes would otherwise still arrive.
    QMetaObject::Connection focusConnection_;
};
