#include "window/WindowModel.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "base/Cp1252.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/ProgramIdentity.h"
#include "definitions/DefinitionText.h"
#include "definitions/IniFile.h"
#include "scripts/OutputFrame.h"

namespace {

// Every line break of a file (CR LF, a lone CR or a lone LF) as CR LF, as the editor
// holds its text.
std::string WithCrLfLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// The picture window's setting `setting` within its place.
template <class TPlace> auto& PlaceValue(TPlace& place, TSetting setting) {
    switch (setting) {
    case TSetting::PictureLeft:
        return place.left;
    case TSetting::PictureTop:
        return place.top;
    case TSetting::PictureWidth:
        return place.width;
    default:
        return place.height;
    }
}

// The memo of a file's `text` (a UTF-8 file's in its Windows-1252 letters), with room for
// lines above it; none without memory for it: the file is written all the same.
std::shared_ptr<std::string> HeldMemo(const std::string& text, bool utf8) {
    try {
        auto memo = std::make_shared<std::string>();
        memo->reserve(text.size() + 16384);
        memo->append(text);
        if (utf8) Utf8ToCp1252InPlace(*memo);
        return memo;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

TWindowModel::TWindowModel(TWindowView& view, TSettingsStore& settings,
                           TWindowEnvironment environment)
    : view_(view), settings_(settings), environment_(std::move(environment)),
      focused_(WindowLayout().initialFocus) {}

void TWindowModel::FocusEntered(TControl control) {
    const TControl previous = focused_;
    focused_ = control;
    if (previous == control) return;
    if (previous == TControl::Editor)
        EditorLeft();
    else if (previous == TControl::FolderBox)
        FolderBoxLeft();
    else if (previous == TControl::SectionBox)
        SectionBoxLeft();
    if (control == TControl::SectionBox) SectionBoxEntered();
}

void TWindowModel::WindowOpened() {
    ApplyCaptions();
    view_.SetWindowCaption(environment_.productName + " v" + environment_.productVersion);
    SheetDefinition.XlIsList = false;
    SheetDefinition.YlIsList = false;
    LoadSettings();
    LoadDefinitionFile();
    if (fill_) {
        // Marked once the whole text is in, as after the open of a small file.
        savedEditorText_ = fill_->Text();
        SectionTextChanged();
        return;
    }
    savedEditorText_ = view_.EditorText();
    CheckDefinitionsShown();
}

void TWindowModel::WindowClosed() {
    SaveSettings();
}

void TWindowModel::SessionEnding() {
    // Closing's rule, without its refusal: the session ends whatever happens here. Text
    // closing has already saved, or refused to save once, is not written again.
    (void)CloseRequested();
    SaveSettings();
}

void TWindowModel::HelpKeyPressed() {
    OpenHelpPage();
}

void TWindowModel::HelpLabelClicked() {
    OpenHelpPage();
}

void TWindowModel::ApplyCaptions() {
    for (const TCaption& caption : StartupCaptions())
        view_.SetCaption(caption.control, caption.caption, caption.hint);
    view_.SetOutputText("");
}

std::string TWindowModel::DefinitionPathText() const {
    return Cp1252Path(environment_.definitionFile);
}

void TWindowModel::LoadDefinitionFile() {
    std::string text, reason;
    switch (ReadDefinitionFile(environment_.definitionFile, text, reason)) {
    case TDefinitionRead::Missing:
        return;
    case TDefinitionRead::Ok:
        // Decoded to Windows-1252 if an editor saved it as UTF-8 or UTF-16; saving writes
        // Windows-1252.
        ShowDefinitionText(WithCrLfLineBreaks(text));
        return;
    case TDefinitionRead::Failed:
        // A folder, a device, a file too large or unreadable: the examples stay in the
        // editor, and whatever is at the path is moved aside before they replace it.
        definitionUnreadable_ = true;
        ReportError(CannotOpenFileMessage(DefinitionPathText(), reason));
        return;
    }
}

void TWindowModel::ShowDefinitionText(std::string text) {
    EndFill(); // a fill still running is given up: its text is replaced
    if (!view_.FillsEditorInPieces() || TEditorFill::FitsAtOnce(text)) {
        view_.SetEditorText(text);
        return;
    }
    fill_.emplace(std::move(text));
    view_.SetEditorReadOnly(true);
    view_.SetEditorText(fill_->NextPiece());
    ShowFillProgress();
    view_.StartEditorFillTimer(0);
}

void TWindowModel::ShowFillProgress() {
    std::string hint;
    for (const TCaption& caption : StartupCaptions())
        if (caption.control == TControl::EditorLabel) hint = caption.hint;
    view_.SetCaption(TControl::EditorLabel, EditorLoadingCaption(fill_->Percent()), hint);
}

void TWindowModel::EndFill() {
    if (!fill_) return;
    fill_.reset();
    view_.SetEditorReadOnly(false);
    for (const TCaption& caption : StartupCaptions())
        if (caption.control == TControl::EditorLabel)
            view_.SetCaption(caption.control, caption.caption, caption.hint);
}

void TWindowModel::EditorFillTimerFired() {
    if (!fill_) return;
    view_.AppendEditorText(fill_->NextPiece());
    if (!fill_->Done()) {
        ShowFillProgress();
        view_.StartEditorFillTimer(0);
        return;
    }
    EndFill();
    MarkEditorLines(savedEditorText_);
    if (picture_) picture_->SourceChanged();
}

bool TWindowModel::MoveUnreadableDefinitionAside() {
    namespace fs = std::filesystem;
    const std::string& path = environment_.definitionFile;
    std::error_code error;
    if (fs::symlink_status(FileSystemPath(path), error).type() == fs::file_type::not_found)
        return true;
    const std::string aside =
        path + ".unreadable-" +
        TimeStamp(environment_.requestContext.now ? environment_.requestContext.now()
                                                  : TDateTime{});
    // Renaming needs no read access to the file, and never replaces another file.
    std::string reason;
    if (!MoveFileNoReplace(path, aside, reason)) {
        ReportError("Cannot move the unreadable file \"" + DefinitionPathText() + "\" aside to \"" +
                    Cp1252Path(aside) + "\". " + reason);
        return false;
    }
    view_.ShowMessage(TMessageKind::Information,
                      "The definition file \"" + DefinitionPathText() +
                          "\" could not be read when the program started, so it has been "
                          "kept as \"" +
                          Cp1252Path(aside) +
                          "\". The definitions of the editor are now saved in its place.");
    return true;
}

void TWindowModel::EditorLeft() {
    SaveEditorText();
}

bool TWindowModel::SaveEditorText() {
    // Still being filled: the editor holds the file's text, and what is in it so far is
    // not the whole of it.
    if (fill_) return true;
    if (definitionUnreadable_) {
        if (!MoveUnreadableDefinitionAside()) return false;
        definitionUnreadable_ = false;
    }
    // The same atomic write as the output files: a failure keeps the old file whole and
    // names the system's reason.
    std::string text = view_.EditorText();
    std::string reason;
    if (!WriteFileAtomic(environment_.definitionFile, text, reason)) {
        ReportError(CannotCreateFileMessage(DefinitionPathText(), reason));
        return false;
    }
    savedEditorText_ = std::move(text);
    CheckDefinitionsShown();
    return true;
}

bool TWindowModel::CloseRequested() {
    // Edits made since the editor was last left would be lost: they are saved as leaving
    // the editor saves them, and a failure keeps the window open with the edits. Closing
    // again with the same text closes: the user has been told, and is never trapped.
    if (fill_) return true; // nothing typed: the editor takes no edits while it fills
    const std::string text = view_.EditorText();
    if (text == savedEditorText_ || closeRefusedFor_ == text) return true;
    if (SaveEditorText()) return true;
    closeRefusedFor_ = text;
    return false;
}

void TWindowModel::CheckDefinitionsShown() {
    // The editor holds the text just saved or read: it is checked without asking again.
    MarkEditorLines(savedEditorText_);
    SectionTextChanged();
}

void TWindowModel::MarkEditorLines(std::string_view text) {
    const char separator = environment_.requestContext.decimalSeparator;
    markedBytes_ = text.size();
    marks_ = std::make_shared<const TEditorMarks>(
        TEditorMarks::OfText(text, {std::nullopt, separator, environment_.definitionFile}));
    marksStale_ = false;
    view_.SetEditorMarks(marks_);
}

void TWindowModel::MarksTimerFired() {
    if (marksStale_) MarkEditorLines(view_.EditorText());
}

void TWindowModel::NextMarkKeyPressed() {
    GoToMark(true);
}

void TWindowModel::PreviousMarkKeyPressed() {
    GoToMark(false);
}

void TWindowModel::GoToMark(bool forward) {
    if (fill_) {
        view_.SetOutputText("The definitions are still being loaded; their marks follow once "
                            "all of them are in.\r\n");
        return;
    }
    // Typed just now: the marks of the text as it is, not as it was before the pause.
    if (marksStale_) MarkEditorLines(view_.EditorText());
    const std::size_t caret = view_.EditorCaretLine();
    const std::optional<std::size_t> line = forward ? marks_->Next(caret) : marks_->Previous(caret);
    if (!line) {
        view_.SetOutputText("No line of the definitions is marked.\r\n");
        return;
    }
    view_.ShowEditorLine(*line);
    const std::string where = "line " + std::to_string(*line) + " (marked line " +
                              std::to_string(marks_->Ordinal(*line)) + " of " +
                              std::to_string(marks_->Count()) + "): ";
    std::string told;
    for (const std::string& text : marks_->TextsOn(*line))
        told += where + text + "\r\n";
    view_.SetOutputText(told);
}

std::optional<std::string> TWindowModel::MissingSectionReason() const {
    const std::string section = view_.SectionText();
    if (section.empty()) return std::nullopt;
    // The section as the requests read it: from the file, not from the editor.
    std::string text, reason;
    if (ReadDefinitionFile(environment_.definitionFile, text, reason) != TDefinitionRead::Ok)
        text.clear();
    return MissingSectionFinding(text, section);
}

void TWindowModel::SectionTextChanged() {
    if (const auto missing = MissingSectionReason())
        view_.SetSectionMark(TTextColour::Red, *missing);
    else
        view_.SetSectionMark(TTextColour::WindowText, "");
    if (picture_) picture_->SourceChanged();
}

void TWindowModel::SectionBoxLeft() {
    // The hint is out of reach of the keyboard and of screen readers; the memo is not.
    if (const auto missing = MissingSectionReason()) view_.SetOutputText(*missing + "\r\n");
}

void TWindowModel::SectionBoxEntered() {
    view_.SetSectionItems(TIniFile(environment_.definitionFile).ReadSections());
}

void TWindowModel::FolderBoxChanged() {
    view_.SetFolderColour(DirectoryExists(view_.FolderText()) ? TTextColour::WindowText
                                                              : TTextColour::Red);
}

void TWindowModel::FolderBoxLeft() {
    const std::string folder = view_.FolderText();
    if (folder.empty() || folder.back() != environment_.folderSeparator)
        SetFolder(folder + environment_.folderSeparator);
}

void TWindowModel::SetFolder(const std::string& text) {
    // Setting the same text is no change of the box, so it is not checked again.
    if (text != view_.FolderText()) view_.SetFolderText(text);
}

void TWindowModel::OpenHelpPage() {
    view_.SetOutputText("Linking help page, wait...\r\n");
    // Whether it opened is not examined: the memo has said where it is being looked for.
    (void)view_.OpenFile(environment_.helpPage);
}

void TWindowModel::RunRequest(TOutputKindId kind) {
    Produce(
        OutputKind(kind).plots,
        [&](const TRequest& request) {
            return OutputKind(kind).generate(request, SheetDefinition);
        },
        false,
        [&](const std::shared_ptr<const std::string>& memo, const TRequest& request) {
            last_ = TLastOutput{kind, memo, SheetDefinition, request.section};
        });
}

void TWindowModel::ExportSheetIndexRequested() {
    const std::optional<TIndexFormat> format = view_.ChooseIndexFormat();
    if (!format) return;
    // The index is made from the file. From the picture window the editor may still have
    // the focus, its edits (which the picture shows) unsaved: they are saved as leaving
    // it would save them.
    if (focused_ == TControl::Editor && !SaveEditorText()) return;
    ExportSheetIndex(*format);
}

void TWindowModel::ExportSheetIndex(TIndexFormat format) {
    Produce(
        false,
        [&](const TRequest& request) {
            return std::optional<TScriptOutput>(MakeSheetIndex(request, SheetDefinition, format));
        },
        format != TIndexFormat::Dxf,
        // The memo no longer shows a script: there is none to preview.
        [&](const std::shared_ptr<const std::string>&, const TRequest&) { last_.reset(); },
        // The file's own text need not name it: a GeoJSON or CSV has no header.
        [&](const TRequest& request, const std::string& written) {
            std::string lines = "Sheet index of [" + request.section + "] written to \"" +
                                Cp1252Path(ExpandPath(written)) +
                                "\"\r\nFormat: " + std::string(IndexFormatInfo(format).title) +
                                "\r\n";
            if (const auto warning = SheetIndexWarning(SheetDefinition, request.section, format))
                lines += "warning: " + *warning + "\r\n";
            return lines;
        });
}

void TWindowModel::Produce(bool plots, const TMake& make, bool utf8, const TShown& shown,
                           const TLead& lead) {
    struct TBusy {
        TWindowView& view;
        explicit TBusy(TWindowView& v) : view(v) { view.SetBusy(true); }
        ~TBusy() { view.SetBusy(false); }
    } busy(view_);
    // The text the memo shows once the file's text is made.
    std::shared_ptr<const std::string> memo;
    // The memo shows the text before the file is written: when the writing fails it says
    // so first, so that its header's "saved" line is not taken for the truth.
    const auto failed = [&](std::string_view message) {
        if (memo) {
            // One line, whatever line breaks the system's reason holds.
            std::string line = "error: nothing was saved: " + WithFullStop(message);
            std::replace_if(
                line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
            line += "\r\n";
            if (!ShowUnderLine(*memo, line)) view_.SetOutputText(line);
        }
        ReportError(message);
    };
    try {
        TRequest request =
            BuildRequest(environment_.requestContext, view_.SectionText(), view_.FolderText(),
                         std::make_shared<const TIniFile>(environment_.definitionFile), plots);
        request.definitionFile = environment_.definitionFile;
        std::optional<TScriptOutput> output = make(request);
        if (!output) return;
        // The memo shares the file's bytes: outputs run to hundreds of megabytes.
        const auto made = std::make_shared<const TScriptOutput>(std::move(*output));
        const std::shared_ptr<const std::string> text(made, &made->text);
        std::shared_ptr<std::string> held; // the memo kept for its lead lines
        const std::string written = WriteOutput(*made, [&](const std::string& shownText) {
            if (lead) {
                held = HeldMemo(shownText, utf8);
                return;
            }
            // Another text only when a taken name made the header name another file; the
            // memo shows Windows-1252, so a UTF-8 file is shown in its letters.
            if (utf8)
                memo = std::make_shared<const std::string>(Utf8ToCp1252(shownText));
            else
                memo = &shownText == text.get() ? text
                                                : std::make_shared<const std::string>(shownText);
            view_.SetOutput(memo);
            shown(memo, request);
        });
        if (lead) {
            std::string lines = lead(request, written);
            if (!made->pathLineExact)
                lines += "warning: " + InexactPathLineMessage(Cp1252Path(written)) + "\r\n";
            std::shared_ptr<const std::string> shownMemo;
            try {
                if (held) {
                    held->insert(0, lines);
                    shownMemo = std::move(held);
                }
            } catch (const std::bad_alloc&) {
            }
            // Without memory for the file's text the lines still say where it is.
            if (shownMemo)
                view_.SetOutput(shownMemo);
            else
                view_.SetOutputText(lines);
            shown(shownMemo, request);
            return;
        }
        // The file is where the user asked; the header could only name it approximately.
        if (!made->pathLineExact && memo) ShowInexactPathLine(*memo, written);
    } catch (const std::bad_alloc&) {
        failed("Out of memory");
    } catch (const std::exception& e) {
        failed(e.what());
    }
}

void TWindowModel::ShowInexactPathLine(const std::string& memo, const std::string& written) {
    // The memo's first line, as the command line's warning: seen with the header it
    // speaks of. The file's text itself (and so its preview) stays as written.
    const std::string line = "warning: " + InexactPathLineMessage(Cp1252Path(written)) + "\r\n";
    // No room for a second copy of a large output: the file was written all the same.
    if (!ShowUnderLine(memo, line))
        view_.ShowMessage(TMessageKind::Information, line.substr(0, line.size() - 2));
}

bool TWindowModel::ShowUnderLine(const std::string& memo, const std::string& line) {
    try {
        auto shown = std::make_shared<std::string>();
        shown->reserve(line.size() + memo.size());
        *shown += line;
        *shown += memo;
        view_.SetOutput(std::move(shown));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void TWindowModel::PreviewLastOutput() {
    // The cell list draws nothing of its own: its cells are the grid's.
    PictureRequested(last_ && last_->kind != TOutputKindId::CellList ? last_->kind
                                                                     : TOutputKindId::Grid);
}

void TWindowModel::PictureRequested(std::optional<TOutputKindId> kind) {
    if (picture_) picture_->Open(kind);
}

void TWindowModel::EditorChanged() {
    if (fill_) return; // the fill's pieces, not the user's edits
    if (picture_) picture_->SourceChanged();
    // After the same pause as the picture: a corrected line loses its mark as the user
    // looks at it, yet no check runs between two keystrokes.
    marksStale_ = true;
    if (markedBytes_ <= MarksFollowTypingBytes) view_.StartMarksTimer(PictureRedrawDelayMs);
}

bool TWindowModel::SetSectionKeys(std::string_view section, const std::vector<TKeyValue>& values) {
    if (fill_) {
        // The editor holds part of the file: a change now would be lost or misplaced.
        view_.SetOutputText("The definitions are still being loaded; the editor takes changes "
                            "once all of them are in.\r\n");
        return true;
    }
    const auto edit = SectionKeysEdit(view_.EditorText(), section, values);
    if (!edit) return false;
    view_.ReplaceEditorText(*edit);
    EditorChanged();
    return true;
}

TPictureSource TWindowModel::PictureSource() const {
    return {fill_ ? fill_->Text() : view_.EditorText(), view_.SectionText()};
}

std::string TWindowModel::DefinitionFile() const {
    return environment_.definitionFile;
}

void TWindowModel::ReportInMemo(std::string_view text) {
    view_.SetOutputText(text);
}

void TWindowModel::OutputButtonPressed(TControl button) {
    if (const auto kind = ControlLayout(button).makes) RunRequest(*kind);
}

void TWindowModel::LoadSettings() {
    if (!settings_.Open()) return;
    for (const TSettingEntry& entry : SettingsTable()) {
        switch (entry.setting) {
        case TSetting::WindowTop:
        case TSetting::WindowLeft:
            if (const auto value = settings_.ReadInteger(entry.name)) {
                TWindowPosition position = view_.WindowPosition();
                (entry.setting == TSetting::WindowTop ? position.top : position.left) = *value;
                view_.SetWindowPosition(position);
            }
            break;
        case TSetting::Section:
            if (const auto value = settings_.ReadText(entry.name)) view_.SetSectionText(*value);
            break;
        case TSetting::Folder:
            if (const auto value = settings_.ReadPath(entry.name)) SetFolder(*value);
            break;
        case TSetting::PictureLeft:
        case TSetting::PictureTop:
        case TSetting::PictureWidth:
        case TSetting::PictureHeight:
            if (const auto value = settings_.ReadInteger(entry.name)) {
                TWindowPlace place = picture_ ? picture_->Place() : picturePlace_;
                PlaceValue(place, entry.setting) = *value;
                picturePlace_ = place;
                if (picture_) picture_->SetPlace(place);
            }
            break;
        }
    }
    settings_.Close();
}

void TWindowModel::SaveSettings() {
    if (!settings_.Open()) return;
    const TWindowPosition position = view_.WindowPosition();
    const TWindowPlace picture = picture_ ? picture_->Place() : picturePlace_;
    for (const TSettingEntry& entry : SettingsTable()) {
        bool written = false;
        switch (entry.setting) {
        case TSetting::WindowTop:
            written = settings_.WriteInteger(entry.name, position.top);
            break;
        case TSetting::WindowLeft:
            written = settings_.WriteInteger(entry.name, position.left);
            break;
        case TSetting::Section:
            written = settings_.WriteText(entry.name, view_.SectionText());
            break;
        case TSetting::Folder:
            written = settings_.WritePath(entry.name, view_.FolderText());
            break;
        case TSetting::PictureLeft:
        case TSetting::PictureTop:
        case TSetting::PictureWidth:
        case TSetting::PictureHeight:
            written = settings_.WriteInteger(entry.name, PlaceValue(picture, entry.setting));
            break;
        }
        // The values after a failed one are not written.
        if (!written) {
            ReportError("Failed to set data for '" + std::string(entry.name) + "'");
            break;
        }
    }
    settings_.Close();
}

void TWindowModel::ReportError(std::string_view message) {
    view_.ShowMessage(TMessageKind::Error, WithFullStop(message));
}
