// The main window in Qt: widgets made from the layout table, events passed to the
// window model, which decides everything.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "gui/qt/PictureWindow.h"
#include "gui/qt/QtSettingsStore.h"
#include "gui/qt/WindowConfig.h"
#include "window/WindowModel.h"
#include "window/WindowView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TClickLabel;
class TOutputMemo;

class TMainWindow : public QWidget, private TWindowView {
    Q_OBJECT

public:
    explicit TMainWindow(TWindowConfig config, QWidget* parent = nullptr);
    ~TMainWindow() override;

    // The controls, in the order the window declares them.
    QPlainTextEdit* Legend = nullptr;
    QPlainTextEdit* Editor = nullptr;
    QLabel* EditorLabel = nullptr;
    QComboBox* SectionBox = nullptr;
    QLabel* SectionLabel = nullptr;
    QPushButton* GridButton = nullptr;
    TOutputMemo* OutputMemo = nullptr;
    TClickLabel* HelpLabel = nullptr;
    QPushButton* CrossButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* PlotButton = nullptr;
    QLineEdit* FolderBox = nullptr;
    QLabel* FolderLabel = nullptr;
    QLabel* ScriptLabel = nullptr;
    QPushButton* NrUrvalButton = nullptr;
    // The picture window, a window of its own beside this one (hidden until asked for).
    // Owned here as on Windows (its Qt parent only keeps it beside this window): it goes,
    // with its model, before the window model it draws from.
    std::unique_ptr<TPictureWindow> PictureWindow;
    // The widget made for a control of the layout table.
    QWidget* Control(TControl control) const;

    // The window's decisions and state (the resolved section); its handlers take the
    // events.
    TWindowModel& Model() { return model_; }
    const TWindowModel& Model() const { return model_; }

    // The editor's text as the definition file holds it: Windows-1252, CR LF.
    std::string EditorDefinitionBytes() const { return EditorText(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void ConnectHandlers();
    void OnFocusChanged(QWidget* old, QWidget* now);
    // Underlines the marked lines in view (only those: a large file has a mark on nearly
    // every line, and the editor would carry and move one selection for each).
    void MarkLinesInView(bool force);
    // Replaces the editor's text (CR LF line breaks), the caret at its start.
    void PutEditorText(std::string_view text);

    // TWindowView
    std::string EditorText() const override;
    void SetEditorText(std::string_view text) override;
    void ReplaceEditorText(const TTextReplacement& edit) override;
    std::string SectionText() const override;
    void SetSectionText(std::string_view text) override;
    void SetSectionItems(const std::vector<std::string>& items) override;
    std::string FolderText() const override;
    void SetFolderText(std::string_view text) override;
    void SetFolderColour(TTextColour colour) override;
    void SetOutputText(std::string_view text) override;
    void SetOutput(std::shared_ptr<const std::string> text) override;
    void SetBusy(bool busy) override;
    std::optional<TIndexFormat> ChooseIndexFormat() override;
    void SetSectionMark(TTextColour colour, std::string_view hint) override;
    void SetEditorMarks(std::shared_ptr<const TEditorMarks> marks) override;
    void StartMarksTimer(int milliseconds) override;
    std::size_t EditorCaretLine() const override;
    void ShowEditorLine(std::size_t line) override;
    bool OpenFile(std::string_view nativePath) override;
    void SetCaption(TControl control, std::string_view caption, std::string_view hint) override;
    void SetWindowCaption(std::string_view caption) override;
    TWindowPosition WindowPosition() const override;
    void SetWindowPosition(TWindowPosition position) override;
    void ShowMessage(TMessageKind kind, std::string_view text) override;

    TWindowConfig config_;
    TQtSettingsStore settings_;
    TWindowModel model_;
    std::array<QWidget*, ControlCount> controls_{};
    std::shared_ptr<const TEditorMarks> marks_ = std::make_shared<const TEditorMarks>();
    std::pair<int, int> markedView_{-1, -1}; // the lines in view when last marked
    QTimer* marksTimer_ = nullptr;
    // The editor's text (the file's bytes) until the editor has its size: a text put in
    // before is laid out again, line by line, when the window first shows.
    std::optional<std::string> pendingEditorText_;
    QMetaObject::Connection focusConnection_;
};
