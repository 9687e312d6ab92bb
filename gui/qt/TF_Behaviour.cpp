// The Qt window's side of the behaviour: its events go to the window model, and the
// model's requests (texts, colours, message boxes) come back to the widgets here.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QToolTip>

#include "base/Platform.h"
#include "gui/qt/ClickLabel.h"
#include "gui/qt/EditorText.h"
#include "gui/qt/OutputMemo.h"
#include "gui/qt/TF.h"
#include "window/WrappedText.h"

using namespace Qt::Literals::StringLiterals;

TF::TF(TWindowConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)),
      settings_(config_.settingsOrganization, config_.settingsApplication),
      model_(*this, settings_, config_.environment) {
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
    connect(CBuse, &QComboBox::editTextChanged, this, [this] { model_.SectionTextChanged(); });
    Mindata->viewport()->installEventFilter(this);
    connect(Bblad, &QPushButton::clicked, this, &TF::BbladClick);
    connect(Bkryss, &QPushButton::clicked, this, &TF::BkryssClick);
    connect(Bsave, &QPushButton::clicked, this, &TF::BsaveClick);
    connect(Bplot, &QPushButton::clicked, this, &TF::BplotClick);
    connect(Bnrurval, &QPushButton::clicked, this, &TF::BnrurvalClick);
    connect(Mutdata, &TOutputMemo::previewRequested, this, &TF::MutdataPreview);
    // An Alt+letter that is no access key reaches the text boxes as a key press of its own.
    for (QWidget* control : controls_)
        control->installEventFilter(this);
    CBuse->lineEdit()->installEventFilter(this);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &TF::FormHelp);
}

void TF::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// Access keys are shortcuts and never arrive as key presses; an Alt+letter that does
// arrive leads nowhere and must not type its letter (AltGr, which types characters,
// comes with Ctrl or as its own modifier and passes).
bool TF::eventFilter(QObject* watched, QEvent* event) {
    // A line of the editor with findings tells them on hovering.
    if (event->type() == QEvent::ToolTip && watched == Mindata->viewport()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTextCursor cursor = Mindata->cursorForPosition(help->pos());
        const auto found = findingsByLine_.find(static_cast<std::size_t>(cursor.blockNumber()) + 1);
        if (found != findingsByLine_.end())
            QToolTip::showText(help->globalPos(), found->second, Mindata);
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && key->key() >= Qt::Key_A &&
            key->key() <= Qt::Key_Z)
            return true;
        // Enter presses the focused button, as on Windows; there is no default button, so
        // Enter elsewhere (a new line in the editor) stays as it is.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(mods & (Qt::AltModifier | Qt::ControlModifier)))
            if (auto* button = qobject_cast<QPushButton*>(watched)) {
                if (!key->isAutoRepeat()) button->click();
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// Only moves between controls of this window count; the section box's own text field
// is the section box.
void TF::OnFocusChanged(QWidget*, QWidget* now) {
    if (!now || now->window() != this) return;
    for (std::size_t i = 0; i < ControlCount; ++i) {
        QWidget* control = controls_[i];
        if (control && (control == now || control->isAncestorOf(now))) {
            model_.FocusEntered(static_cast<TControl>(i));
            return;
        }
    }
}

QWidget* TF::Control(TControl control) const {
    return controls_[static_cast<std::size_t>(control)];
}

std::string TF::EditorText() const {
    return EditorTextToDefinitionBytes(ExactPlainText(*Mindata));
}

void TF::SetEditorText(std::string_view text) {
    Mindata->setPlainText(DefinitionBytesToEditorText(text));
}

std::string TF::SectionText() const {
    return ToCp1252(CBuse->currentText());
}

void TF::SetSectionText(std::string_view text) {
    CBuse->setEditText(FromCp1252(text));
}

void TF::SetSectionItems(const std::vector<std::string>& items) {
    // The list is refilled as the box is entered: the text, the caret and the selection
    // (all of it when entered from the keyboard) stay as they were.
    QLineEdit* field = CBuse->lineEdit();
    const QString shown = field->text();
    const int cursor = field->cursorPosition();
    const int selectionStart = field->selectionStart();
    const int selectionLength = static_cast<int>(field->selectedText().size());
    QStringList names;
    for (const std::string& name : items)
        names << FromCp1252(name);
    CBuse->clear();
    CBuse->addItems(names);
    CBuse->setCurrentIndex(-1);
    CBuse->setEditText(shown);
    if (selectionStart < 0)
        field->setCursorPosition(cursor);
    else if (cursor == selectionStart) // selected backwards: the caret at the start
        field->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        field->setSelection(selectionStart, selectionLength);
}

std::string TF::FolderText() const {
    return NativePathOf(Eroot->text());
}

void TF::SetFolderText(std::string_view text) {
    Eroot->setText(PathText(text));
}

void TF::SetFolderColour(TTextColour colour) {
    QPalette pal = Eroot->palette();
    pal.setColor(QPalette::Text, colour == TTextColour::Red
                                     ? QColor(255, 0, 0)
                                     : QApplication::palette(Eroot).color(QPalette::Text));
    Eroot->setPalette(pal);
}

void TF::SetOutputText(std::string_view text) {
    SetOutput(std::make_shared<const std::string>(text));
}

void TF::SetOutput(std::shared_ptr<const std::string> text) {
    Mutdata->SetText(std::move(text));
    // Painted now, before the file is written: the user sees the output at once.
    Mutdata->viewport()->repaint();
}

void TF::SetSectionMark(TTextColour colour, std::string_view hint) {
    QPalette pal = CBuse->palette();
    pal.setColor(QPalette::Text, colour == TTextColour::Red
                                     ? QColor(255, 0, 0)
                                     : QApplication::palette(CBuse).color(QPalette::Text));
    CBuse->setPalette(pal);
    // Broken into lines at spaces, so that it shows whole and no word is cut; the text
    // field shows it as well as the arrow.
    const QFontMetrics metrics(QToolTip::font());
    const std::string wrapped = WrappedAtSpaces(
        hint, WindowLayout().hintWidth,
        [&metrics](std::string_view piece) {
            return static_cast<long long>(metrics.horizontalAdvance(FromCp1252(piece)));
        },
        "\n");
    // As rich text, so that no section name is taken for markup.
    CBuse->setToolTip(hint.empty()
                          ? QString()
                          : Qt::convertFromPlainText(FromCp1252(wrapped), Qt::WhiteSpaceNoWrap));
}

void TF::SetEditorFindings(const std::vector<TFinding>& findings) {
    findingsByLine_.clear();
    QList<QTextEdit::ExtraSelection> marks;
    for (const TFinding& finding : findings) {
        if (finding.line == 0) continue;
        QString& tip = findingsByLine_[finding.line];
        if (!tip.isEmpty()) tip += u'\n';
        tip += FromCp1252(finding.text);
        const QTextBlock block =
            Mindata->document()->findBlockByNumber(static_cast<int>(finding.line) - 1);
        if (!block.isValid()) continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(QColor(255, 0, 0));
        marks.append(mark);
    }
    Mindata->setExtraSelections(marks);
}

bool TF::OpenFile(std::string_view nativePath) {
    return config_.openUrl && config_.openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray(
                                  nativePath.data(), static_cast<qsizetype>(nativePath.size())))));
}

void TF::SetBusy(bool busy) {
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TF::SetWindowCaption(std::string_view caption) {
    setWindowTitle(FromCp1252(caption));
}

TWindowPosition TF::WindowPosition() const {
    return {x(), y()};
}

void TF::SetWindowPosition(TWindowPosition position) {
    move(position.left, position.top);
}

void TF::ShowMessage(TMessageKind kind, std::string_view text) {
    if (config_.report)
        config_.report(kind == TMessageKind::Error ? QMessageBox::Critical
                                                   : QMessageBox::Information,
                       FromCp1252(text));
}

void TF::OpenUrl(std::string_view url) {
    if (config_.openUrl)
        (void)config_.openUrl(QUrl::fromEncoded(QByteArray(url.data(), url.size())));
}
