/*
 * Converts between Windows-1252 bytes and Qt strings, where a line break is one character instead
 * of CR LF. Short texts are converted as whole strings; LoadDefinitionBytes and
 * DocumentDefinitionBytes move a whole document by pieces or by blocks. No state is kept between
 * calls.
 */
#include "gui/qt/EditorText.h"

#include <QByteArray>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "base/Cp1252.h"

QString FromCp1252(std::string_view cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string ToCp1252(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

std::string NativePathOf(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString PathText(std::string_view nativePath) {
    return QFile::decodeName(
        QByteArray(nativePath.data(), static_cast<qsizetype>(nativePath.size())));
}

namespace {

// CR LF, then the lone CR, become LF.
std::string WithLfLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // The CR has already written the break, so its LF is skipped: "a\r\n\rb" gives
            // "a\n\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

QString DefinitionBytesToEditorText(std::string_view cp1252) {
    return FromCp1252(WithLfLineBreaks(cp1252));
}

std::string EditorTextToDefinitionBytes(const QString& text) {
    const std::string cp1252 = ToCp1252(text);
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 16);
    for (char c : cp1252) {
        // Expects LF alone as the break: a CR in the text is copied as it is, so "\r\n" would come
        // out as "\r\r\n".
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

QString ExactPlainText(const QPlainTextEdit& edit) {
    // The raw text separates blocks with U+2029 and holds U+2028 for a break within one; each is
    // replaced one for one, so offsets still match document positions.
    QString text = edit.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void LoadDefinitionBytes(QTextDocument& document, std::string_view cp1252) {
    // Pieces of whole lines, small beside the document and large enough that a piece's
    // own cost is nothing.
    constexpr std::size_t PieceBytes = 256 * 1024;
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor end(&document);
    end.beginEditBlock();
    while (!cp1252.empty()) {
        std::size_t cut = cp1252.size();
        if (cut > PieceBytes) {
            // Cutting just after an LF keeps a CR LF pair in one piece; split, it would become two
            // line breaks. With no LF further on, all the rest is one piece.
            const std::size_t lineEnd = cp1252.find('\n', PieceBytes);
            cut = lineEnd == std::string_view::npos ? cp1252.size() : lineEnd + 1;
        }
        end.insertText(DefinitionBytesToEditorText(cp1252.substr(0, cut)));
        cp1252.remove_prefix(cut);
    }
    end.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

std::string DocumentDefinitionBytes(const QTextDocument& document) {
    std::string out;
    // The character count includes one separator per block, and the block count adds room for the
    // second byte of CR LF.
    out.reserve(static_cast<std::size_t>(document.characterCount()) +
                static_cast<std::size_t>(document.blockCount()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Written between blocks, so a final CR LF appears only when the last block is empty.
        if (block != document.begin()) out += "\r\n";
        // Must outlive the view taken of its buffer below.
        const QString line = block.text();
        std::u16string_view rest(reinterpret_cast<const char16_t*>(line.utf16()),
                                 static_cast<std::size_t>(line.size()));
        // A line break typed within a line (Shift+Enter) is a line break of the file.
        for (std::size_t at; (at = rest.find(u'\u2028')) != rest.npos;) {
            AppendUtf16AsCp1252(out, rest.substr(0, at));
            out += "\r\n";
            rest.remove_prefix(at + 1);
        }
        AppendUtf16AsCp1252(out, rest);
    }
    return out;
}
