// Moving text between the files (Windows-1252, CR LF) and the window's text boxes.
#pragma once

#include <string>
#include <string_view>

#include <QString>

class QPlainTextEdit;
class QTextDocument;

// Windows-1252 texts of the core as the window's texts, and back (characters outside
// Windows-1252 become "?").
QString FromCp1252(std::string_view cp1252);
std::string ToCp1252(const QString& text);

// A file or folder name typed in the window as the native path the file system takes
// (Qt's file-name encoding, UTF-8 here), and back: every character kept.
std::string NativePathOf(const QString& text);
QString PathText(std::string_view nativePath);

// A definition file's bytes as editor text: each CR LF, lone CR or lone LF becomes one
// line break.
QString DefinitionBytesToEditorText(std::string_view cp1252);

// Editor text as the definition file stores it: every line break becomes CR LF and
// nothing is added or trimmed. Characters outside Windows-1252 become "?".
std::string EditorTextToDefinitionBytes(const QString& text);

// A definition file's bytes (CR LF line breaks) put into an empty plain-text document
// piece by piece: a large text never exists a second time as one string beside the
// document. No undo step is recorded, and the document's signals come once.
void LoadDefinitionBytes(QTextDocument& document, std::string_view cp1252);

// The document's text as the definition file stores it, as EditorTextToDefinitionBytes
// gives it, read line by line rather than copied whole first.
std::string DocumentDefinitionBytes(const QTextDocument& document);

// The exact text of a text box, line breaks as "\n". Unlike toPlainText() it keeps
// no-break spaces, which are ordinary characters of a definition.
QString ExactPlainText(const QPlainTextEdit& edit);
