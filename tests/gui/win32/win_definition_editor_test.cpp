// The definition editor of the Win32 window: an edit control whose edits go through the
// editor's own undo steps, keyed and chosen from its menu as a user does.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/win32/DefinitionEditor.h"
#include "tests/gui/win32/MainWindowTest.h"

namespace {

using DefinitionEditorTest = TMainWindowTest;

std::wstring WideText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Sends `message` with the modifiers held as the control reads them.
void WithModifiers(HWND window, UINT message, WPARAM key, bool shift, bool control) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(window, message, key, 1);
    state[VK_SHIFT] = state[VK_CONTROL] = 0;
    SetKeyboardState(state);
}

void Key(HWND window, UINT key, bool shift = false, bool control = false) {
    WithModifiers(window, WM_KEYDOWN, key, shift, control);
}

void Type(HWND window, const std::wstring& text) {
    for (const wchar_t character : text)
        SendMessageW(window, WM_CHAR, character, 1);
}

void Caret(HWND window, std::size_t at) {
    SendMessageW(window, EM_SETSEL, at, static_cast<LPARAM>(at));
}

// Keys for the menu's own loop, posted once it runs.
HWND gMenuKeysTo = nullptr;
WPARAM gMenuKey = 0;
void CALLBACK PostMenuKey(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(gMenuKeysTo, WM_KEYDOWN, gMenuKey, 1);
}
void CALLBACK PostEscape(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(gMenuKeysTo, WM_KEYDOWN, VK_ESCAPE, 1);
}

// The editor's menu opened on the editor and the item of `key` chosen by its access key.
void ChooseFromMenu(HWND editor, WPARAM key) {
    gMenuKeysTo = editor;
    gMenuKey = key;
    SetTimer(nullptr, 0, 300, PostMenuKey);
    const UINT_PTR escape = SetTimer(nullptr, 0, 3000, PostEscape); // a greyed item
    SendMessageW(editor, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor), -1);
    KillTimer(nullptr, escape);
    Pump();
}

} // namespace

// Edits of every kind, then Ctrl+Z back through each step and Ctrl+Y forward again.
TEST_F(DefinitionEditorTest, EditsAreUndoneAndRedoneStepByStep) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    Show(window);
    HWND editor = window.Editor;
    window.SetEditorText("[A]\r\nXn=1\r\n");
    SetFocus(editor);
    EXPECT_EQ(SendMessageW(editor, EM_CANUNDO, 0, 0), 0) << "a new text leaves nothing to undo";

    std::vector<std::string> texts{window.EditorText()};
    Caret(editor, 9);
    Type(editor, L"23\r"); // one step, ended by the line break
    texts.push_back(window.EditorText());
    Type(editor, L"Yn=4");
    texts.push_back(window.EditorText());
    Type(editor, L"\b\b");
    texts.push_back(window.EditorText());
    SetClipboardText(L"a\nb\rc\r\n");
    SendMessageW(editor, WM_CHAR, 0x16, 1); // Ctrl+V: line breaks pasted as CR LF
    texts.push_back(window.EditorText());
    Caret(editor, 3);
    Key(editor, VK_DELETE); // the line break after "[A]"
    Key(editor, VK_DELETE);
    texts.push_back(window.EditorText());
    SendMessageW(editor, EM_SETSEL, 0, 2);
    Key(editor, VK_DELETE, true); // Shift+Delete cuts
    texts.push_back(window.EditorText());
    ASSERT_EQ(texts, (std::vector<std::string>{
                         "[A]\r\nXn=1\r\n", "[A]\r\nXn=123\r\n\r\n", "[A]\r\nXn=123\r\nYn=4\r\n",
                         "[A]\r\nXn=123\r\nYn\r\n", "[A]\r\nXn=123\r\nYna\r\nb\r\nc\r\n\r\n",
                         "[A]n=123\r\nYna\r\nb\r\nc\r\n\r\n", "]n=123\r\nYna\r\nb\r\nc\r\n\r\n"}));

    for (std::size_t step = texts.size() - 1; step > 0; --step) {
        SendMessageW(editor, WM_CHAR, 0x1A, 1); // Ctrl+Z
        EXPECT_EQ(window.EditorText(), texts[step - 1]) << "undo to step " << step - 1;
    }
    EXPECT_EQ(SendMessageW(editor, EM_CANUNDO, 0, 0), 0);
    SendMessageW(editor, WM_CHAR, 0x1A, 1); // nothing left: nothing changes
    EXPECT_EQ(window.EditorText(), texts[0]);
    for (std::size_t step = 1; step < texts.size(); ++step) {
        SendMessageW(editor, WM_CHAR, 0x19, 1); // Ctrl+Y
        EXPECT_EQ(window.EditorText(), texts[step]) << "redo to step " << step;
    }
    SendMessageW(editor, WM_UNDO, 0, 0);
    WithModifiers(editor, WM_CHAR, 0x1A, true, true); // Ctrl+Shift+Z redoes too
    EXPECT_EQ(window.EditorText(), texts.back());
    // An edit after undoing drops what could be redone.
    SendMessageW(editor, WM_UNDO, 0, 0);
    Caret(editor, 0);
    Type(editor, L"x");
    SendMessageW(editor, WM_CHAR, 0x19, 1);
    EXPECT_EQ(window.EditorText(), "x" + texts[texts.size() - 2]);
    EXPECT_TRUE(reports_.empty());
}

// Backspace and Delete take a character whole (a surrogate pair) or a line break whole, and
// a change sent from outside the editor is a step too.
TEST_F(DefinitionEditorTest, DeletesWholeCharactersAndUndoesChangesFromOutside) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    HWND editor = window.Editor;
    const std::wstring text = L"a\U0001F600b\r\nc";
    SetWindowTextW(editor, text.c_str());
    const struct {
        const char* name;
        std::size_t caret;
        UINT key; // VK_BACK and 0x7F (Ctrl+Backspace) are typed characters; VK_DELETE is a key
        std::wstring left;
    } cases[] = {
        {"Backspace after the pair", 3, VK_BACK, L"ab\r\nc"},
        {"Delete before the pair", 1, VK_DELETE, L"ab\r\nc"},
        {"Backspace at a line's start", 6, VK_BACK, L"a\U0001F600bc"},
        {"Delete at a line's end", 4, VK_DELETE, L"a\U0001F600bc"},
        {"Delete at the text's end", 7, VK_DELETE, text},
        {"Backspace at the text's start", 0, VK_BACK, text},
        {"Ctrl+Backspace after a word", 7, 0x7F, L"a\U0001F600b\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Caret(editor, c.caret);
        if (c.key == VK_BACK || c.key == 0x7F)
            SendMessageW(editor, WM_CHAR, c.key, 1);
        else
            Key(editor, c.key);
        EXPECT_EQ(WideText(editor), c.left);
        SendMessageW(editor, EM_UNDO, 0, 0);
        EXPECT_EQ(WideText(editor), text);
    }

    SendMessageW(editor, EM_SETSEL, 0, 1);
    SendMessageW(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"Z"));
    EXPECT_EQ(WideText(editor), L"Z\U0001F600b\r\nc");
    SendMessageW(editor, EM_UNDO, 0, 0);
    EXPECT_EQ(WideText(editor), text);
}

// The editor's own menu: Undo and Redo by their access keys, greyed when there is nothing.
TEST_F(DefinitionEditorTest, TheMenuUndoesAndRedoes) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    Show(window);
    HWND editor = window.Editor;
    window.SetEditorText("[A]\r\n");
    SetFocus(editor);
    ChooseFromMenu(editor, 'U'); // greyed: nothing happens
    EXPECT_EQ(window.EditorText(), "[A]\r\n");
    Caret(editor, 5);
    Type(editor, L"Xn=1");
    ChooseFromMenu(editor, 'U');
    EXPECT_EQ(window.EditorText(), "[A]\r\n");
    ChooseFromMenu(editor, 'R');
    EXPECT_EQ(window.EditorText(), "[A]\r\nXn=1");
    ChooseFromMenu(editor, 'A'); // Select All
    ChooseFromMenu(editor, 'D'); // Delete
    EXPECT_EQ(window.EditorText(), "");
    const TDefinitionEditor* definitions = TDefinitionEditor::Of(editor);
    ASSERT_NE(definitions, nullptr);
    EXPECT_TRUE(definitions->CanUndo());
    EXPECT_FALSE(definitions->CanRedo());
}

// A large file goes in piece by piece while the window shows: meanwhile the editor takes no
// edit, and the pieces leave the view and the selection where the user put them. Once it is
// all in, typing is an edit like any other, and the fill left nothing to undo.
TEST_F(DefinitionEditorTest, ALargeFileIsReadOnlyUntilItIsAllIn) {
    std::string large;
    for (int i = 0; i < 30000; ++i)
        large += "[S" + std::to_string(i) + "]\r\n";
    Write("morvelin.ini", large);
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    HWND editor = window.Editor;
    ASSERT_TRUE(window.Model().EditorLoading());
    const std::string first = window.EditorText();
    ASSERT_LT(first.size(), large.size());
    EXPECT_EQ(large.compare(0, first.size(), first), 0);
    EXPECT_NE(GetWindowLongW(editor, GWL_STYLE) & ES_READONLY, 0);

    Show(window);
    SetFocus(editor);
    SendMessageW(editor, EM_SETSEL, 1000, 1005);
    SendMessageW(editor, EM_LINESCROLL, 0, 100);
    const LRESULT view = SendMessageW(editor, EM_GETFIRSTVISIBLELINE, 0, 0);
    ASSERT_GT(view, 100);
    ASSERT_TRUE(window.Model().EditorLoading());
    Type(editor, L"x\r");
    SetClipboardText(L"pasted");
    SendMessageW(editor, WM_CHAR, 0x16, 1); // Ctrl+V
    SendMessageW(editor, WM_PASTE, 0, 0);
    Key(editor, VK_DELETE);
    SendMessageW(editor, WM_CHAR, 0x08, 1); // Backspace
    SendMessageW(editor, WM_CHAR, 0x1A, 1); // Ctrl+Z
    ASSERT_TRUE(window.Model().EditorLoading()) << "loaded before the edits were tried";
    const auto loadingText = window.EditorText();
    EXPECT_EQ(large.compare(0, loadingText.size(), loadingText), 0) << "an edit got in";

    ASSERT_TRUE(PumpUntil([&] { return !window.Model().EditorLoading(); }, 60));
    EXPECT_EQ(window.EditorText(), large);
    EXPECT_EQ(GetFocus(), editor) << "the keys go elsewhere after the fill";
    EXPECT_EQ(SendMessageW(editor, EM_GETFIRSTVISIBLELINE, 0, 0), view);
    DWORD from = 0, to = 0;
    SendMessageW(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 1000u);
    EXPECT_EQ(to, 1005u);
    EXPECT_EQ(GetWindowLongW(editor, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(SendMessageW(editor, EM_CANUNDO, 0, 0), 0) << "the fill is nothing to undo";

    Caret(editor, large.size());
    Type(editor, L"[T]");
    EXPECT_EQ(window.EditorText(), large + "[T]");
    SendMessageW(editor, WM_CHAR, 0x1A, 1);
    EXPECT_EQ(window.EditorText(), large);
    EXPECT_TRUE(reports_.empty());
}
