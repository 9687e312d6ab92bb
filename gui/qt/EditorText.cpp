#include "gui/qt/EditorText.h"

#include <QByteArray>
#include <QFile>
#include <QPlainTextEdit>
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
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

QString ExactPlainText(const QPlainTextEdit& edit) {
    QString text = edit.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}
