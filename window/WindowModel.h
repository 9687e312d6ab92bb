// Every decision of the main window, with no window toolkit: what creation and
// destruction do, the focus rule (which control was left and which entered), the way
// the definitions travel between the editor and the definition file (with the guard of
// an unreadable file), the section list, the folder check and completion, the help
// page, the five requests and the settings. A front end builds the controls from
// WindowLayout.h, shows what the model asks through TWindowView, and passes its events
// to the handlers below, each named after what the user did.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "definitions/SheetDefinition.h"
#include "scripts/OutputKinds.h"
#include "scripts/Request.h"
#include "window/EditorFill.h"
#include "window/PictureModel.h"
#include "window/SettingsStore.h"
#include "window/WindowLayout.h"
#include "window/WindowView.h"

// What the window takes from the machine; tests put all of it into a temporary folder.
struct TWindowEnvironment {
    std::string definitionFile; // native path
    std::string helpPage;       // native path of the help page, opened as a file
    std::string productName;    // the caption: productName + " v" + productVersion
    std::string productVersion;
    char folderSeparator = '\\'; // the one the folder box is completed with
    std::string previewFile;     // native path the preview's picture is written to
    // The settings store's organisation: the company of the program's facts.
    std::string settingsOrganization;
    TRequestContext requestContext;
    // How the picture reads the section's area (LoadSectionArea when empty); tests give one.
    TSectionAreaCache::TRead readArea;
};

// The largest editor text whose marks follow typing: its check takes a fraction of a
// second; checking 8 MB at every pause would stall the typing it follows.
inline constexpr std::size_t MarksFollowTypingBytes = 1024 * 1024;

// The application title: the caption of every message box.
inline constexpr std::string_view ApplicationTitle = "Vadovuv Ozezori-Zezire";

class TWindowModel : public TPictureHost {
public:
    TWindowModel(TWindowView& view, TSettingsStore& settings, TWindowEnvironment environment);

    // The focus entered `control` of this window (for the section box: the box or its
    // text field). Leaving a control counts from the control that had the focus last:
    // the window losing and regaining the focus is no move, and a click into a control
    // of the inactive window leaves the control that had the focus last. Runs
    // EditorLeft, SectionBoxLeft or FolderBoxLeft for the control left, then
    // SectionBoxEntered when the section box is entered.
    void FocusEntered(TControl control);
    // The control that has, or last had, the focus.
    TControl FocusedControl() const { return focused_; }

    // The window was built: captions, settings and the definition file are loaded.
    void WindowOpened();
    // The user asked to close the window. Whether it may close now: true unless the editor
    // holds edits that were not yet saved and saving them failed (the error box has told
    // the user why); a second close with the same text closes.
    bool CloseRequested();
    // The window is going away: the settings are stored.
    void WindowClosed();
    // The session ends (the user logs off, the system shuts down) or the program is told to
    // quit while the window is open: nothing can be asked, and the program may be ended at
    // any moment after. Edits of the editor not yet saved are saved as closing saves them (a
    // failure is reported, the end is not held up), then the settings are stored. Safe to
    // run more than once.
    void SessionEnding();
    // The help key (F1) or a click on the help label: the help page opens.
    void HelpKeyPressed();
    void HelpLabelClicked();
    // The user left the editor: its text is saved to the definition file.
    void EditorLeft();
    // The user entered the section box: its list is read afresh from the definition file.
    void SectionBoxEntered();
    // The user left the section box: a missing section's reason goes to the output memo.
    void SectionBoxLeft();
    // The folder box's text changed: red while no such folder exists.
    void FolderBoxChanged();
    // The user left the folder box: the folder gets its closing separator.
    void FolderBoxLeft();
    // An output button was pressed: the request of the output kind its layout row makes
    // (nothing for a control that makes none).
    void OutputButtonPressed(TControl button);

    void LoadSettings();
    void SaveSettings();
    void OpenHelpPage();
    void ApplyCaptions();

    // The section box's text changed (typed, picked or restored): it is marked when the
    // definition file has no such section.
    void SectionTextChanged();

    // The output memo's preview (its context menu or a double click): the picture window,
    // showing the kind of the last script produced (the grid when there was none).
    void PreviewLastOutput();

    // The picture window the front end made; the model opens it, keeps it drawing the
    // editor's text and the section box's section, and keeps its place in the settings.
    void AttachPicture(TPictureModel* picture) { picture_ = picture; }
    // F5 from any control: the picture window opens, or comes to the front.
    void PictureRequested(std::optional<TOutputKindId> kind = std::nullopt);
    // The editor's text changed (each keystroke): the picture and the marks of the editor
    // follow once typing pauses (the marks of a text above MarksFollowTypingBytes when the
    // editor is left, or at F8: checking it takes long enough to stall typing).
    void EditorChanged();
    // The marks' timer ran out: the editor's text is checked and its marks shown afresh.
    void MarksTimerFired();
    // F8 and Shift+F8 from any control: the caret goes to the next (previous) marked line
    // of the editor, from the top (bottom) again past the last (first), and the output memo
    // tells that line's findings, where the keyboard and screen readers reach them.
    void NextMarkKeyPressed();
    void PreviousMarkKeyPressed();
    // The editor is being filled with the definition file piece by piece (a front end whose
    // editor takes a large text slowly): it is read-only, its changes are the fill's, and its
    // text is the file's, so leaving, closing or the session's end write nothing of it.
    bool EditorLoading() const { return fill_.has_value(); }
    // The fill's timer ran out: the next piece goes into the editor. After the last one the
    // editor takes edits again, and its marks and the picture follow as after an open.
    void EditorFillTimerFired();
    // The marks shown in the editor.
    const TEditorMarks& EditorMarks() const { return *marks_; }

    // Sets keys of the section `section` in the editor's text as if typed (one undo step;
    // a key the section lacks gets a line). False when the editor has no such section or
    // nothing changes.
    bool SetSectionKeys(std::string_view section, const std::vector<TKeyValue>& values) override;

    // TPictureHost: the picture is drawn from the editor's text and the section box.
    TPictureSource PictureSource() const override;
    std::string DefinitionFile() const override;
    void ReportInMemo(std::string_view text) override;
    void ReportError(std::string_view message) override;

    // Runs one of the five requests as its button does.
    void RunRequest(TOutputKindId kind);

    // "Export sheet index..." of the output memo's menu and of the picture window's: the
    // user picks a format, then the index of the section box's section goes into the
    // folder box's folder and shows in the output memo under lines that say where it was
    // written, in which format, and what a GIS would get wrong (SheetIndexWarning).
    // Choosing no format does nothing. While the editor has the focus (the picture
    // window's item) its text is saved first, as leaving the editor saves it.
    void ExportSheetIndexRequested() override;
    void ExportSheetIndex(TIndexFormat format);

    // The section last resolved by a request; it keeps its values between requests.
    TSheetDefinition SheetDefinition;

    // The definition file could not be read at creation: it is moved aside before the
    // editor's text is first written over it, so nothing of it is lost.
    bool DefinitionFileUnreadable() const { return definitionUnreadable_; }

private:
    // Makes a file with `make`, writes it and shows it in the output memo (`shown` gets
    // the memo's text and the request); an error box tells of a failure.
    using TMake = std::function<std::optional<TScriptOutput>(const TRequest&)>;
    using TShown = std::function<void(const std::shared_ptr<const std::string>&, const TRequest&)>;
    // With `lead`, the memo shows the file only once it is written, under the lines `lead`
    // gives for the path it went to (native).
    using TLead = std::function<std::string(const TRequest&, const std::string& written)>;
    void Produce(bool plots, const TMake& make, bool utf8, const TShown& shown,
                 const TLead& lead = {});
    // The memo `memo` of the file `written` (native path), whose header could name it only
    // with "?" for characters Windows-1252 lacks, shown again with a line that says so.
    void ShowInexactPathLine(const std::string& memo, const std::string& written);
    // The memo `memo` shown again under `line` (ended by CR LF); false when there is no
    // memory for the second copy of a large output.
    bool ShowUnderLine(const std::string& memo, const std::string& line);
    void LoadDefinitionFile();
    // Starts putting `text` into the editor, at once or piece by piece.
    void ShowDefinitionText(std::string text);
    void ShowFillProgress();
    // The editor takes edits again under its own caption.
    void EndFill();
    // Why the section box's section is not in the definition file; none when it is, or
    // the box is empty.
    std::optional<std::string> MissingSectionReason() const;
    // The definition check over the editor's text (every section) and the section box.
    void CheckDefinitionsShown();
    // The definition check over `text`, the editor's: its marks.
    void MarkEditorLines(std::string_view text);
    void GoToMark(bool forward);
    bool SaveEditorText();
    bool MoveUnreadableDefinitionAside();
    void SetFolder(const std::string& text);
    std::string DefinitionPathText() const;

    TWindowView& view_;
    TSettingsStore& settings_;
    TWindowEnvironment environment_;
    TControl focused_;
    TPictureModel* picture_ = nullptr;
    // The picture window's place as the settings gave it, kept for a model without one.
    TWindowPlace picturePlace_;
    bool definitionUnreadable_ = false;
    // The editor's text as last loaded or saved: closing saves it only when it differs.
    std::string savedEditorText_;
    std::optional<std::string> closeRefusedFor_;
    std::shared_ptr<const TEditorMarks> marks_ = std::make_shared<const TEditorMarks>();
    // The editor changed since its marks were made.
    bool marksStale_ = false;
    std::size_t markedBytes_ = 0; // the size of the text last checked
    // The last file produced, for its preview.
    struct TLastOutput {
        TOutputKindId kind;
        std::shared_ptr<const std::string> text;
        TSheetDefinition definition;
        std::string section;
    };
    std::optional<TLastOutput> last_;
    // The definition file's text while it goes into the editor piece by piece.
    std::optional<TEditorFill> fill_;
};
