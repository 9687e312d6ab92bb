// The Qt window's side of the behaviour: its events go to the window model, and the
// model's requests (texts, colours, message boxes) come back to the widgets here.
#ifdef __linux__
#include <malloc.h>
#endif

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
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include "base/Paths.h"
#include "gui/qt/ClickLabel.h"
#include "gui/qt/EditorText.h"
#include "gui/qt/MainWindow.h"
#include "gui/qt/OutputMemo.h"
#include "window/WrappedText.h"

using namespace Qt::Literals::StringLiterals;

TMainWindow::TMainWindow(TWindowConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)),
      settings_(config_.settingsOrganization, config_.settingsApplication),
      model_(*this, settings_, config_.environment) {
#ifdef __GLIBC__
    // Texts of many MB come and go (a large file read, checked, put into the editor,
    // whose document grows as it fills). The C library would soon keep such blocks in
    // its heap, where what is freed stays with the process as holes; blocks of their own
    // go back to the system when freed, and grow without a copy.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    BuildLayout();
    PictureWindow = std::make_unique<TPictureWindow>(
        model_,
        TPictureEnvironment{config_.environment.requestContext, config_.environment.previewFile,
                            config_.environment.readArea},
        config_.openUrl, this);
    model_.AttachPicture(&PictureWindow->Model());
    ConnectHandlers();
    model_.WindowOpened();
}

TMainWindow::~TMainWindow() {
    // Children are destroyed after this body; their focus changes and the editor's
    // repaints (a focus leaving it repaints it) must not reach us.
    QObject::disconnect(focusConnection_);
    Editor->disconnect(this);
    Editor->viewport()->removeEventFilter(this);
    model_.WindowClosed();
    // Before the model it draws from goes.
    model_.AttachPicture(nullptr);
    PictureWindow.reset();
}

void TMainWindow::ConnectHandlers() {
    focusConnection_ =
        connect(qApp, &QApplication::focusChanged, this, &TMainWindow::OnFocusChanged);
    connect(HelpLabel, &TClickLabel::clicked, this, [this] { model_.HelpLabelClicked(); });
    connect(FolderBox, &QLineEdit::textChanged, this, [this] { model_.FolderBoxChanged(); });
    connect(SectionBox, &QComboBox::editTextChanged, this, [this] { model_.SectionTextChanged(); });
    connect(Editor, &QPlainTextEdit::textChanged, this, [this] { model_.EditorChanged(); });
    marksTimer_ = new QTimer(this);
    marksTimer_->setSingleShot(true);
    connect(marksTimer_, &QTimer::timeout, this, [this] { model_.MarksTimerFired(); });
    connect(Editor, &QPlainTextEdit::updateRequest, this, [this] { MarkLinesInView(false); });
    Editor->viewport()->installEventFilter(this);
    for (const TControlLayout& row : ControlLayouts())
        if (row.makes)
            connect(static_cast<QPushButton*>(Control(row.control)), &QPushButton::clicked, this,
                    [this, button = row.control] { model_.OutputButtonPressed(button); });
    connect(OutputMemo, &TOutputMemo::previewRequested, this,
            [this] { model_.PreviewLastOutput(); });
    connect(OutputMemo, &TOutputMemo::exportIndexRequested, this,
            [this] { model_.ExportSheetIndexRequested(); });
    // An Alt+letter that is no access key reaches the text boxes as a key press of its own.
    for (QWidget* control : controls_)
        control->installEventFilter(this);
    SectionBox->lineEdit()->installEventFilter(this);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] { model_.HelpKeyPressed(); });
    auto* picture = new QShortcut(QKeySequence(Qt::Key_F5), this);
    picture->setContext(Qt::WindowShortcut);
    connect(picture, &QShortcut::activated, this, [this] { model_.PictureRequested(); });
    // The session manager asks before the session ends, and a quit may come without the
    // window being closed: either way the window's edits and settings are kept now.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { model_.SessionEnding(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { model_.SessionEnding(); });
    auto* nextMark = new QShortcut(QKeySequence(Qt::Key_F8), this);
    nextMark->setContext(Qt::WindowShortcut);
    connect(nextMark, &QShortcut::activated, this, [this] { model_.NextMarkKeyPressed(); });
    auto* previousMark = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8), this);
    previousMark->setContext(Qt::WindowShortcut);
    connect(previousMark, &QShortcut::activated, this, [this] { model_.PreviousMarkKeyPressed(); });
}

void TMainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The editor has its size now: the text goes in once, without a layout per line. The
    // model knows it already, so it is no change.
    if (pendingEditorText_) {
        {
            const QSignalBlocker quiet(Editor);
            PutEditorText(*pendingEditorText_);
        }
        pendingEditorText_.reset();
        MarkLinesInView(true);
    }
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    if (model_.CloseRequested()) {
        event->accept();
        // The picture belongs to this window: the program ends with it.
        PictureWindow->close();
    } else
        event->ignore();
}

// Access keys are shortcuts and never arrive as key presses; an Alt+letter that does
// arrive leads nowhere and must not type its letter (AltGr, which types characters,
// comes with Ctrl or as its own modifier and passes).
bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A line of the editor with findings tells them on hovering.
    if (event->type() == QEvent::ToolTip && watched == Editor->viewport()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTextCursor cursor = Editor->cursorForPosition(help->pos());
        const std::string texts =
            marks_->TextOn(static_cast<std::size_t>(cursor.blockNumber()) + 1);
        if (!texts.empty())
            QToolTip::showText(help->globalPos(), FromCp1252(texts), Editor);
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
void TMainWindow::OnFocusChanged(QWidget*, QWidget* now) {
    if (!now || now->window() != this) return;
    for (std::size_t i = 0; i < ControlCount; ++i) {
        QWidget* control = controls_[i];
        if (control && (control == now || control->isAncestorOf(now))) {
            model_.FocusEntered(static_cast<TControl>(i));
            return;
        }
    }
}

QWidget* TMainWindow::Control(TControl control) const {
    return controls_[static_cast<std::size_t>(control)];
}

std::string TMainWindow::EditorText() const {
    return pendingEditorText_ ? *pendingEditorText_ : DocumentDefinitionBytes(*Editor->document());
}

void TMainWindow::SetEditorText(std::string_view text) {
    // Before the editor is shown it has no size yet: showing it would lay out every line
    // of a text put in now (a QTextLayout each, some 80 MB for 8 MB of text). The text
    // waits as the file's bytes, which the editor gives back unchanged once it has them.
    if (!Editor->isVisible()) {
        pendingEditorText_ = std::string(text);
        Editor->clear();
        return;
    }
    pendingEditorText_.reset();
    PutEditorText(text);
}

void TMainWindow::ReplaceEditorText(const TTextReplacement& edit) {
    if (pendingEditorText_) {
        *pendingEditorText_ = Replaced(*pendingEditorText_, edit);
        return;
    }
    // Lines and columns: the document's blocks hold its lines without their breaks, one
    // character a Windows-1252 byte.
    QTextDocument& document = *Editor->document();
    const auto position = [&document](TTextPlace place) {
        const QTextBlock block = document.findBlockByNumber(static_cast<int>(place.line));
        return block.position() +
               std::min(static_cast<int>(place.column), std::max(0, block.length() - 1));
    };
    QTextCursor cursor(&document);
    cursor.beginEditBlock(); // one step to undo
    cursor.setPosition(position(edit.from));
    cursor.setPosition(position(edit.to), QTextCursor::KeepAnchor);
    cursor.insertText(DefinitionBytesToEditorText(edit.inserted));
    cursor.endEditBlock();
}

void TMainWindow::PutEditorText(std::string_view text) {
    // Each line of the text is a block of the editor's document, whose layout and scroll
    // bars follow once at the end.
    Editor->clear();
    LoadDefinitionBytes(*Editor->document(), text);
    Editor->setTextCursor(QTextCursor(Editor->document()));
}

std::string TMainWindow::SectionText() const {
    return ToCp1252(SectionBox->currentText());
}

void TMainWindow::SetSectionText(std::string_view text) {
    SectionBox->setEditText(FromCp1252(text));
}

void TMainWindow::SetSectionItems(const std::vector<std::string>& items) {
    // The list is refilled as the box is entered: the text, the caret and the selection
    // (all of it when entered from the keyboard) stay as they were.
    QLineEdit* field = SectionBox->lineEdit();
    const QString shown = field->text();
    const int cursor = field->cursorPosition();
    const int selectionStart = field->selectionStart();
    const int selectionLength = static_cast<int>(field->selectedText().size());
    QStringList names;
    for (const std::string& name : items)
        names << FromCp1252(name);
    SectionBox->clear();
    SectionBox->addItems(names);
    SectionBox->setCurrentIndex(-1);
    SectionBox->setEditText(shown);
    if (selectionStart < 0)
        field->setCursorPosition(cursor);
    else if (cursor == selectionStart) // selected backwards: the caret at the start
        field->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        field->setSelection(selectionStart, selectionLength);
}

std::string TMainWindow::FolderText() const {
    return NativePathOf(FolderBox->text());
}

void TMainWindow::SetFolderText(std::string_view text) {
    FolderBox->setText(PathText(text));
}

void TMainWindow::SetFolderColour(TTextColour colour) {
    QPalette pal = FolderBox->palette();
    pal.setColor(QPalette::Text, colour == TTextColour::Red
                                     ? QColor(255, 0, 0)
                                     : QApplication::palette(FolderBox).color(QPalette::Text));
    FolderBox->setPalette(pal);
}

void TMainWindow::SetOutputText(std::string_view text) {
    SetOutput(std::make_shared<const std::string>(text));
}

void TMainWindow::SetOutput(std::shared_ptr<const std::string> text) {
    OutputMemo->SetText(std::move(text));
    // Painted now, before the file is written: the user sees the output at once.
    OutputMemo->viewport()->repaint();
}

void TMainWindow::SetSectionMark(TTextColour colour, std::string_view hint) {
    QPalette pal = SectionBox->palette();
    pal.setColor(QPalette::Text, colour == TTextColour::Red
                                     ? QColor(255, 0, 0)
                                     : QApplication::palette(SectionBox).color(QPalette::Text));
    SectionBox->setPalette(pal);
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
    SectionBox->setToolTip(
        hint.empty() ? QString()
                     : Qt::convertFromPlainText(FromCp1252(wrapped), Qt::WhiteSpaceNoWrap));
}

void TMainWindow::SetEditorMarks(std::shared_ptr<const TEditorMarks> marks) {
    marks_ = std::move(marks);
    MarkLinesInView(true);
}

void TMainWindow::MarkLinesInView(bool force) {
    const QRect inside = Editor->viewport()->rect();
    const int first = Editor->cursorForPosition(inside.topLeft()).blockNumber();
    const int last = Editor->cursorForPosition(inside.bottomLeft()).blockNumber();
    // Scrolling and each repaint ask again; marks already set move with the text typed.
    if (!force && markedView_ == std::pair(first, last)) return;
    markedView_ = {first, last};
    QList<QTextEdit::ExtraSelection> marks;
    for (const std::size_t line : marks_->LinesBetween(static_cast<std::size_t>(first) + 1,
                                                       static_cast<std::size_t>(last) + 1)) {
        const QTextBlock block = Editor->document()->findBlockByNumber(static_cast<int>(line) - 1);
        if (!block.isValid()) continue;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(block);
        mark.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        mark.format.setUnderlineColor(QColor(255, 0, 0));
        marks.append(mark);
    }
    Editor->setExtraSelections(marks);
}

void TMainWindow::StartMarksTimer(int milliseconds) {
    marksTimer_->start(milliseconds);
}

std::size_t TMainWindow::EditorCaretLine() const {
    return static_cast<std::size_t>(Editor->textCursor().blockNumber()) + 1;
}

void TMainWindow::ShowEditorLine(std::size_t line) {
    const QTextBlock block = Editor->document()->findBlockByNumber(static_cast<int>(line) - 1);
    if (!block.isValid()) return;
    Editor->setTextCursor(QTextCursor(block));
    Editor->centerCursor();
    Editor->setFocus(Qt::ShortcutFocusReason);
}

bool TMainWindow::OpenFile(std::string_view nativePath) {
    return config_.openUrl && config_.openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray(
                                  nativePath.data(), static_cast<qsizetype>(nativePath.size())))));
}

std::optional<TIndexFormat> TMainWindow::ChooseIndexFormat() {
    if (!config_.chooseItem) return std::nullopt;
    QStringList titles;
    for (const TIndexFormatInfo& format : IndexFormats())
        titles << FromCp1252(format.title);
    const std::optional<int> chosen = config_.chooseItem(u"Format of the sheet index:"_s, titles);
    if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= IndexFormats().size())
        return std::nullopt;
    return IndexFormats()[static_cast<std::size_t>(*chosen)].id;
}

void TMainWindow::SetBusy(bool busy) {
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TMainWindow::SetWindowCaption(std::string_view caption) {
    setWindowTitle(FromCp1252(caption));
}

TWindowPosition TMainWindow::WindowPosition() const {
    return {x(), y()};
}

void TMainWindow::SetWindowPosition(TWindowPosition position) {
    move(position.left, position.top);
}

void TMainWindow::ShowMessage(TMessageKind kind, std::string_view text) {
    if (config_.report)
        config_.report(kind == TMessageKind::Error ? QMessageBox::Critical
                                                   : QMessageBox::Information,
                       FromCp1252(text));
}
