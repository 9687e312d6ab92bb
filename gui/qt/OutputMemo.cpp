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
    contentWidth_ = static_cast<int>(::ContentWidth(lines_, advances_));
}

void TOutputMemo::MeasureCharacters() {
    const QFontMetricsF metrics(DrawFont());
    for (int byte = 0; byte < 256; ++byte) {
        const char ch = static_cast<char>(byte);
        const QString text = FromCp1252(std::string_view(&ch, 1));
        advances_.Set(static_cast<unsigned char>(byte), metrics.horizontalAdvance(text));
    }
}

void TOutputMemo::SetText(std::shared_ptr<const std::string> text) {
    lines_ = TOutputLines(std::move(text));
    anchor_ = caret_ = {};
    MeasureContentWidth();
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

QString TOutputMemo::PlainText() const {
    return FromCp1252(lines_.Between({}, lines_.End(), "\n"));
}

QString TOutputMemo::SelectedText() const {
    return FromCp1252(lines_.Between(anchor_, caret_, "\n"));
}

void TOutputMemo::SelectAll() {
    anchor_ = {};
    caret_ = lines_.End();
    viewport()->update();
}

void TOutputMemo::Copy() const {
    if (anchor_ != caret_) QApplication::clipboard()->setText(SelectedText());
}

int TOutputMemo::LineHeight() const {
    return std::max(1, QFontMetrics(DrawFont()).lineSpacing());
}

int TOutputMemo::Margin() const {
    return 4;
}

std::size_t TOutputMemo::FirstVisibleLine() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::size_t TOutputMemo::VisibleLineCount() const {
    return static_cast<std::size_t>(std::max(1, (viewport()->height() - Margin()) / LineHeight()));
}

void TOutputMemo::UpdateScrollBars() {
    const std::size_t lines = lines_.LineCount();
    const std::size_t page = VisibleLineCount();
    const std::size_t last = lines > page ? lines - page : 0;
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::size_t>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(static_cast<int>(page));
    verticalScrollBar()->setSingleStep(1);
    const int width = viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth_ + 2 * Margin() - width));
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setSingleStep(QFontMetrics(font()).averageCharWidth() * 4);
}

int TOutputMemo::XOf(std::size_t line, std::size_t column) const {
    return Margin() + static_cast<int>(advances_.Width(lines_.Line(line).substr(0, column))) -
           horizontalScrollBar()->value();
}

void TOutputMemo::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(DrawFont());
    const QFontMetricsF metrics(DrawFont());
    const int height = LineHeight();
    const std::size_t first = FirstVisibleLine();
    const std::size_t end = std::min(lines_.LineCount(), first + VisibleLineCount() + 1);
    const QPalette& pal = palette();
    const qreal scroll = horizontalScrollBar()->value();
    const qreal viewWidth = viewport()->width();
    for (std::size_t line = first; line < end; ++line) {
        const qreal top = Margin() / 2 + static_cast<qreal>(line - first) * height;
        const std::string_view text = lines_.Line(line);
        // Only the characters in view are drawn.
        const auto run = advances_.InView(text, Margin() - scroll, viewWidth);
        // The selected part of this line, if any, on the highlight colour.
        const auto span = lines_.Selected(line, anchor_, caret_);
        if (span) {
            const qreal left = Margin() - scroll + advances_.Width(text.substr(0, span->from));
            qreal right = Margin() - scroll + advances_.Width(text.substr(0, span->to));
            if (span->lineBreak) right += metrics.averageCharWidth();
            painter.fillRect(QRectF(left, top, right - left, height), pal.highlight());
        }
        const auto draw = [&](std::size_t from, std::size_t until, const QColor& colour) {
            from = std::max(from, run.begin);
            until = std::min(until, run.end);
            if (from >= until) return;
            painter.setPen(colour);
            const qreal left = run.left + advances_.Width(text.substr(run.begin, from - run.begin));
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
    if (hasFocus() && caret_.line >= first && caret_.line < end) {
        const int top = Margin() / 2 + static_cast<int>(caret_.line - first) * height;
        painter.fillRect(QRect(XOf(caret_.line, caret_.column), top, 1, height),
                         pal.color(QPalette::Text));
    }
}

void TOutputMemo::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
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
    viewport()->update();
}

void TOutputMemo::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TOutputMemo::EnsureVisible(TTextPlace place) {
    const std::size_t first = FirstVisibleLine();
    const std::size_t page = VisibleLineCount();
    if (place.line < first)
        verticalScrollBar()->setValue(static_cast<int>(place.line));
    else if (place.line >= first + page)
        verticalScrollBar()->setValue(static_cast<int>(place.line - page + 1));
    const int x = XOf(place.line, place.column);
    if (x < Margin())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - Margin());
    else if (x + 1 > viewport()->width() - Margin()) // the caret is one pixel wide
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x + 1 -
                                        viewport()->width() + Margin());
}

void TOutputMemo::MoveCaret(TTextPlace place, bool keepAnchor) {
    caret_ = lines_.Clamp(place);
    if (!keepAnchor) anchor_ = caret_;
    EnsureVisible(caret_);
    viewport()->update();
}

void TOutputMemo::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::SelectAll) {
        SelectAll();
        return;
    }
    if (event == QKeySequence::Copy) {
        Copy();
        return;
    }
    // Shift+F10 opens the context menu from the keyboard, at the view's corner.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(0, 0),
                               viewport()->mapToGlobal(QPoint(0, 0)));
        contextMenuEvent(&menu);
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    TCaretMove move;
    switch (event->key()) {
    case Qt::Key_Up:
        move = TCaretMove::LineUp;
        break;
    case Qt::Key_Down:
        move = TCaretMove::LineDown;
        break;
    case Qt::Key_PageUp:
        move = TCaretMove::PageUp;
        break;
    case Qt::Key_PageDown:
        move = TCaretMove::PageDown;
        break;
    case Qt::Key_Left:
        move = TCaretMove::Left;
        break;
    case Qt::Key_Right:
        move = TCaretMove::Right;
        break;
    case Qt::Key_Home:
        move = ctrl ? TCaretMove::TextStart : TCaretMove::LineStart;
        break;
    case Qt::Key_End:
        move = ctrl ? TCaretMove::TextEnd : TCaretMove::LineEnd;
        break;
    default:
        // Typing changes nothing here; Tab and the rest go on to the window.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    MoveCaret(lines_.Moved(caret_, move, VisibleLineCount()), shift);
}

TTextPlace TOutputMemo::PlaceAt(const QPoint& point) const {
    return ::PlaceAt(lines_, advances_, FirstVisibleLine(), LineHeight(), point.y() - Margin() / 2,
                     qreal(point.x() - Margin() + horizontalScrollBar()->value()));
}

void TOutputMemo::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    MoveCaret(PlaceAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TOutputMemo::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) MoveCaret(PlaceAt(event->position().toPoint()), true);
}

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
        QAction* action = menu.addAction(FromCp1252(item.caption), this,
                                         [this, command = *item.command] { Run(command); });
        action->setEnabled(!item.needsSelection || anchor_ != caret_);
        if (first == nullptr) first = action;
    }
    menu.setActiveAction(first);
    menu.exec(event->globalPos());
}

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
