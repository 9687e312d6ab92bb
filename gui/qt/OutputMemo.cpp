/*
 * Draws a read-only text in a scroll area and lets the user move a caret, select, copy and open a
 * context menu. The text, caret and anchor live in text_, and advances_ holds one width per byte
 * value, from which line widths, caret positions and mouse hits are worked out without a laid-out
 * document. The scroll bars are themselves the scroll state: the vertical value is the first line
 * in view, the horizontal one an offset in pixels. Caret moves by key or mouse end in CaretMoved,
 * which scrolls and repaints. After a font change the advances come first, then the content width,
 * then the scroll bars, as each step reads the one before.
 */
#include "gui/qt/OutputMemo.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "gui/qt/EditorText.h"

using namespace Qt::Literals::StringLiterals;

TOutputMemo::TOutputMemo(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
    // The advances must be filled before SetText, which sums them into the content width.
    MeasureCharacters();
    SetText(nullptr);
}

QFont TOutputMemo::DrawFont() const {
    QFont drawn = font();
    drawn.setKerning(false);
    drawn.setStyleStrategy(QFont::PreferNoShaping);
    return drawn;
}

void TOutputMemo::MeasureContentWidth() {
    // The leading :: picks the free function; without it the name would find the member
    // ContentWidth(), which only returns the stored value.
    contentWidth_ = static_cast<int>(::ContentWidth(Lines(), advances_));
}

void TOutputMemo::MeasureCharacters() {
    const QFontMetricsF metrics(DrawFont());
    // Windows-1252 has one byte per character, so 256 widths cover any text, and a line's width
    // needs no further font call.
    for (int byte = 0; byte < 256; ++byte) {
        const char ch = static_cast<char>(byte);
        const QString text = FromCp1252(std::string_view(&ch, 1));
        advances_.Set(static_cast<unsigned char>(byte), metrics.horizontalAdvance(text));
    }
}

void TOutputMemo::SetText(std::shared_ptr<const std::string> text) {
    text_.SetText(std::move(text));
    MeasureContentWidth();
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    // Setting a scroll bar to the value it already has emits no signal, so a new text shown while
    // the view is at the top needs its own repaint.
    viewport()->update();
}

QString TOutputMemo::PlainText() const {
    return FromCp1252(Lines().Between({}, Lines().End(), "\n"));
}

QString TOutputMemo::SelectedText() const {
    return FromCp1252(text_.SelectedText("\n"));
}

void TOutputMemo::SelectAll() {
    text_.SelectAll();
    viewport()->update();
}

void TOutputMemo::Copy() const {
    // Without a selection the clipboard keeps what it held.
    if (text_.HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

int TOutputMemo::LineHeight() const {
    // At least 1, because VisibleLineCount divides by it.
    return std::max(1, QFontMetrics(DrawFont()).lineSpacing());
}

int TOutputMemo::Margin() const {
    return 4;
}

std::size_t TOutputMemo::FirstVisibleLine() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::size_t TOutputMemo::VisibleLineCount() const {
    // Whole lines only: a view 215 pixels high with lines of 20 gives (215 - 4) / 20 = 10. It is
    // never below 1, so a tiny view still has a page to scroll by.
    return static_cast<std::size_t>(std::max(1, (viewport()->height() - Margin()) / LineHeight()));
}

void TOutputMemo::UpdateScrollBars() {
    const std::size_t lines = Lines().LineCount();
    const std::size_t page = VisibleLineCount();
    // The last value that still fills the view: 100 lines with a page of 10 give 90. The test
    // keeps the unsigned subtraction from wrapping when the text is shorter than the page.
    const std::size_t last = lines > page ? lines - page : 0;
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::size_t>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(static_cast<int>(page));
    verticalScrollBar()->setSingleStep(1);
    const int width = viewport()->width();
    // The margin counts on both sides: a content width of 500 in a view of 300 scrolls up to 500 +
    // 8 - 300 = 208.
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth_ + 2 * Margin() - width));
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setSingleStep(QFontMetrics(font()).averageCharWidth() * 4);
}

// The result is in viewport coordinates, so it is negative for a column scrolled out to the left.
int TOutputMemo::XOf(std::size_t line, std::size_t column) const {
    return Margin() + static_cast<int>(advances_.Width(Lines().Line(line).substr(0, column))) -
           horizontalScrollBar()->value();
}

void TOutputMemo::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(DrawFont());
    const QFontMetricsF metrics(DrawFont());
    const int height = LineHeight();
    const std::size_t first = FirstVisibleLine();
    // One line more than fits whole, so that the line cut by the lower edge is drawn too; the line
    // count bounds it at the end of the text.
    const std::size_t end = std::min(Lines().LineCount(), first + VisibleLineCount() + 1);
    const QPalette& pal = palette();
    const qreal scroll = horizontalScrollBar()->value();
    const qreal viewWidth = viewport()->width();
    for (std::size_t line = first; line < end; ++line) {
        const qreal top = Margin() / 2 + static_cast<qreal>(line - first) * height;
        const std::string_view text = Lines().Line(line);
        // Only the characters in view are drawn.
        const auto run = advances_.InView(text, Margin() - scroll, viewWidth);
        // The selected part of this line, if any, on the highlight colour.
        const auto span = Lines().Selected(line, text_.Anchor(), text_.Caret());
        if (span) {
            const qreal left = Margin() - scroll + advances_.Width(text.substr(0, span->from));
            qreal right = Margin() - scroll + advances_.Width(text.substr(0, span->to));
            // A selected line break has no character to draw, so it shows as a strip one average
            // character wide; an empty line inside a selection is visible only by this.
            if (span->lineBreak) right += metrics.averageCharWidth();
            painter.fillRect(QRectF(left, top, right - left, height), pal.highlight());
        }
        // Draws the part of [from, until) that lies in the visible run. With a run of 100 to 180
        // and a selection of 90 to 120, the selected piece becomes 100 to 120 and starts at
        // run.left; the piece before it is empty and is skipped.
        const auto draw = [&](std::size_t from, std::size_t until, const QColor& colour) {
            from = std::max(from, run.begin);
            until = std::min(until, run.end);
            if (from >= until) return;
            painter.setPen(colour);
            const qreal left = run.left + advances_.Width(text.substr(run.begin, from - run.begin));
            // drawText takes the baseline, not the top of the line, hence the ascent.
            painter.drawText(QPointF(left, top + metrics.ascent()),
                             FromCp1252(text.substr(from, until - from)));
        };
        if (!span) {
            draw(0, text.size(), pal.color(QPalette::Text));
            continue;
        }
        draw(0, span->from, pal.color(QPalette::Text));
        draw(span->from, span->to, pal.color(QPalette::HighlightedText));
        draw(span->to, text.size(), pal.color(QPalette::Text));
    }
    // The caret shows only with the focus. Testing it against first also keeps the unsigned
    // difference below from wrapping.
    if (hasFocus() && text_.Caret().line >= first && text_.Caret().line < end) {
        const int top = Margin() / 2 + static_cast<int>(text_.Caret().line - first) * height;
        painter.fillRect(QRect(XOf(text_.Caret().line, text_.Caret().column), top, 1, height),
                         pal.color(QPalette::Text));
    }
}

void TOutputMemo::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The page and both ranges depend on the size of the viewport.
    UpdateScrollBars();
}

void TOutputMemo::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        MeasureCharacters();
        MeasureContentWidth();
        UpdateScrollBars();
    }
}

void TOutputMemo::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The caret appears or goes with the focus, so both focus events repaint.
    viewport()->update();
}

void TOutputMemo::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// placeX is measured from the start of the line, without margin or scroll offset. ScrolledToShow
// turns the present scroll position into the new one, which is clamped here to what a scroll bar's
// int can hold.
void TOutputMemo::EnsureVisible(TTextPlace place) {
    const auto placeX =
        static_cast<int>(advances_.Width(Lines().Line(place.line).substr(0, place.column)));
    const TMemoScroll view =
        ScrolledToShow({FirstVisibleLine(), horizontalScrollBar()->value()}, place, placeX,
                       VisibleLineCount(), viewport()->width(), Margin());
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(view.firstLine, INT_MAX)));
    horizontalScrollBar()->setValue(static_cast<int>(std::clamp<long long>(view.x, 0, INT_MAX)));
}

// With keepAnchor the selection stretches from the old anchor to the new place, as for a
// Shift+click or a drag.
void TOutputMemo::MoveCaret(TTextPlace place, bool keepAnchor) {
    text_.MoveCaret(place, keepAnchor);
    CaretMoved();
}

void TOutputMemo::CaretMoved() {
    EnsureVisible(text_.Caret());
    viewport()->update();
}

// Works in two steps: the Qt key is translated, then text_ decides with the modifiers and the page
// size what it means. A key in the list can still come back as NotMine and goes to the base class
// like an unlisted one.
void TOutputMemo::keyPressEvent(QKeyEvent* event) {
    TMemoKey key;
    switch (event->key()) {
    case Qt::Key_Up:
        key = TMemoKey::Up;
        break;
    case Qt::Key_Down:
        key = TMemoKey::Down;
        break;
    case Qt::Key_PageUp:
        key = TMemoKey::PageUp;
        break;
    case Qt::Key_PageDown:
        key = TMemoKey::PageDown;
        break;
    case Qt::Key_Left:
        key = TMemoKey::Left;
        break;
    case Qt::Key_Right:
        key = TMemoKey::Right;
        break;
    case Qt::Key_Home:
        key = TMemoKey::Home;
        break;
    case Qt::Key_End:
        key = TMemoKey::End;
        break;
    case Qt::Key_A:
        key = TMemoKey::A;
        break;
    case Qt::Key_C:
        key = TMemoKey::C;
        break;
    case Qt::Key_Insert:
        key = TMemoKey::Insert;
        break;
    case Qt::Key_F10:
        key = TMemoKey::F10;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers held = event->modifiers();
    switch (text_.KeyPressed(key, held & Qt::ShiftModifier, held & Qt::ControlModifier,
                             VisibleLineCount())) {
    case TMemoKeyOutcome::NotMine:
        // Typing changes nothing here; Tab and the rest go on to the window.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    case TMemoKeyOutcome::CaretMoved:
        // KeyPressed has already moved the caret in text_; only the scrolling and the repaint are
        // left.
        CaretMoved();
        return;
    case TMemoKeyOutcome::SelectedAll:
        viewport()->update();
        return;
    case TMemoKeyOutcome::Copy:
        Copy();
        return;
    case TMemoKeyOutcome::ContextMenu: {
        // At the view's corner.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(0, 0),
                               viewport()->mapToGlobal(QPoint(0, 0)));
        // The handler is called directly with an event on the stack, which is enough because the
        // menu's exec returns only once the menu is closed.
        contextMenuEvent(&menu);
        return;
    }
    }
}

// Undoes the offsets of paintEvent: with a horizontal scroll of 100, a click at x 54 lies 54 - 4 +
// 100 = 150 pixels into the line. During a drag the point may lie outside the viewport. If the
// margins change in one place, they must change in the other.
TTextPlace TOutputMemo::PlaceAt(const QPoint& point) const {
    return ::PlaceAt(Lines(), advances_, FirstVisibleLine(), LineHeight(), point.y() - Margin() / 2,
                     qreal(point.x() - Margin() + horizontalScrollBar()->value()));
}

void TOutputMemo::mousePressEvent(QMouseEvent* event) {
    // A right click leaves the caret alone, so the selection is still there for the Copy of the
    // context menu.
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    MoveCaret(PlaceAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TOutputMemo::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) MoveCaret(PlaceAt(event->position().toPoint()), true);
}

// The first click has already moved the caret as a normal press. The base class is not called, and
// no word is selected.
void TOutputMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit previewRequested();
}

void TOutputMemo::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* first = nullptr;
    for (const TMemoMenuItem& item : OutputMemoMenu) {
        if (!item.command) {
            menu.addSeparator();
            continue;
        }
        // The command is copied into the lambda, so the action does not depend on the loop's item.
        QAction* action = menu.addAction(FromCp1252(item.caption), this,
                                         [this, command = *item.command] { Run(command); });
        action->setEnabled(text_.Enabled(item));
        if (first == nullptr) first = action;
    }
    // The first command starts out active, so the keyboard can work the menu at once; separators
    // are passed over.
    menu.setActiveAction(first);
    menu.exec(event->globalPos());
}

// Preview and index export leave as signals, which the main window hands to its model; copying and
// selecting need only the memo's own text.
void TOutputMemo::Run(TMemoCommand command) {
    switch (command) {
    case TMemoCommand::Preview:
        emit previewRequested();
        return;
    case TMemoCommand::ExportIndex:
        emit exportIndexRequested();
        return;
    case TMemoCommand::Copy:
        Copy();
        return;
    case TMemoCommand::SelectAll:
        SelectAll();
        return;
    }
}
